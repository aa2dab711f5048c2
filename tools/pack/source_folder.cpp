/*
 * Reads a source folder into a ContentPlan: the bundles with their entries, and the names by which
 * assets can be requested. SourceReader takes the scripts, the config and the bundle folders in
 * turn, and each passes its files through Convert or EncodeTable into a set of entries that
 * AddBundle puts in the plan. Dependencies are checked last, when the bundles are known. Nothing
 * is written here, and the first problem is thrown as an error.
 */
#include "pack/source_folder.h"

#include <algorithm>
#include <set>

#include "assets/config/config_scheduler.h"
#include "base/file.h"
#include "engine/scenes.h"
#include "lua/syntax.h"
#include "pack/config_tables.h"

namespace adit::pack {
namespace {

namespace fs = std::filesystem;
using base::JsonValue;
using base::ToLower;

constexpr std::string_view kCodeBundle = "bundles/lua/code";
constexpr std::string_view kPreloadingBundle = "bundles/ui/atlas/preloading/preloading";
constexpr std::string_view kDefaultVariant = "main";
constexpr std::string_view kBundleDocument = "bundle.json";

[[noreturn]] void Fail(const fs::path& file, std::string_view problem) {
    throw base::Error("{}: {}", file.string(), problem);
}

JsonValue ReadJson(const fs::path& file) {
    return JsonValue::Parse(base::ReadFile(file), file.string());
}

/// Relative to the folder, in name order, and without the hidden ones.
std::set<fs::path> FilesBelow(const fs::path& folder) {
    // A directory is listed in no set order; the sorted set keeps the plan, and so the output,
    // from depending on the disk.
    std::set<fs::path> files;
    // A folder that is absent counts as empty, so the source may leave it out.
    if (!fs::is_directory(folder)) return files;
    for (fs::recursive_directory_iterator entry(folder, fs::directory_options::follow_directory_symlink), end;
         entry != end; ++entry) {
        if (entry->path().filename().string().starts_with('.'))
            entry.disable_recursion_pending();
        else if (entry->is_regular_file())
            files.insert(entry->path().lexically_relative(folder));
    }
    return files;
}

void AddEntry(BundleEntries& entries, const std::string& name, const BundleEntry& entry) {
    // Most names arrive in lower case, so Shop.lua and shop.lua in one folder collide here.
    const auto [existing, added] = entries.emplace(name, entry);
    if (!added) Fail(entry.file, "it would have the same name in its bundle as " + existing->second.file.string());
}

class SourceReader {
public:
    SourceReader(fs::path folder, const base::EncryptTool& envelope, const Progress& progress)
        : m_Folder(std::move(folder)), m_Envelope(envelope), m_Progress(progress) {}

    // Can be called once, on a temporary, as it moves the plan out.
    ContentPlan Read() && {
        ReadScripts();
        ReadConfig();
        ReadBundles();
        // The bundle must exist even when the source has none, so an empty one stands in. Before
        // ReadBundles it would clash with the source's own.
        if (!FindBundle(kPreloadingBundle)) AddBundle(kPreloadingBundle, "", m_Folder, {});

        for (BundlePlan& bundle : m_Plan.bundles)
            bundle.held = bundle.record.Name == kCodeBundle || bundle.record.Name == kPreloadingBundle ||
                          bundle.record.Name == assets::ConfigSchedulerBundle::kBundleName;

        // Waits for the full list: a bundle may depend on one read later, and the check keeps
        // addresses of the plan's bundles, so none may be added from here on.
        std::vector<const BundlePlan*> chain;
        for (const BundlePlan& bundle : m_Plan.bundles) CheckDependencies(bundle, chain);
        return std::move(m_Plan);
    }

private:
    void ReadScripts() {
        const fs::path folder = m_Folder / "scripts";
        const std::set<fs::path> files = FilesBelow(folder);
        m_Progress(fmt::format("enciphering {} script{}", files.size(), files.size() == 1 ? "" : "s"));
        BundleEntries entries;
        for (const fs::path& file : files)
            AddEntry(entries, ToLower("assets/lua/" + file.string()), Convert(folder / file));
        AddBundle(kCodeBundle, "", folder, std::move(entries));
    }

    void ReadConfig() {
        const fs::path folder = m_Folder / "config";
        BundleEntries shared;
        std::map<std::string, BundleEntries> variants;
        for (const fs::path& file : FilesBelow(folder)) {
            // The first folder is the variant: "Main/shop/a.lua" goes to variant "main" as
            // "assets/documents/shop/a.lua", while "a.lua" is shared.
            const fs::path variant = file.has_parent_path() ? *file.begin() : "";
            BundleEntries& entries = variant.empty() ? shared : variants[ToLower(variant.string())];
            if (file.extension() == ".json") {
                const std::string table = file.stem().string();
                AddEntry(entries, assets::ConfigScheduler::TablePath(table),
                         {folder / file, EncodeTable(table, ReadJson(folder / file))});
            } else {
                const fs::path inner = variant.empty() ? file : file.lexically_relative(variant);
                AddEntry(entries, ToLower("assets/documents/" + inner.string()), Convert(folder / file));
            }
        }

        if (variants.empty()) variants.emplace(kDefaultVariant, BundleEntries());
        for (auto& [variant, entries] : variants) {
            // insert leaves keys that exist alone, so a variant's own file wins over the shared
            // one.
            entries.insert(shared.begin(), shared.end());
            // Without a Translate table from the variant or the shared files, an empty one is
            // added.
            entries.try_emplace(assets::ConfigScheduler::TablePath("Translate"),
                                BundleEntry{folder, EncodeTable("Translate", JsonValue::Parse("[]", "Translate"))});
            AddBundle(assets::ConfigSchedulerBundle::kBundleName, variant, folder, std::move(entries));
        }
    }

    void ReadBundles() {
        const fs::path root = m_Folder / "bundles";
        const std::set<fs::path> files = FilesBelow(root);
        std::map<fs::path, BundleEntries> folders;
        for (const fs::path& file : files) {
            // The nearest folder upwards with a bundle.json takes the file, or else its own folder
            // does. With ui/shop/bundle.json, ui/shop/panels/a.json belongs to ui/shop; without
            // it, to ui/shop/panels.
            fs::path folder = file.parent_path();
            while (!folder.empty() && !files.contains(folder / kBundleDocument)) folder = folder.parent_path();
            if (folder.empty()) folder = file.parent_path();
            if (folder.empty()) Fail(root / file, "it must lie in the folder of a bundle");

            // Made for bundle.json too, so a folder with nothing else still becomes a bundle.
            BundleEntries& entries = folders[folder];
            if (file.filename() != kBundleDocument) AddEntry(entries, EntryName(file), Convert(root / file));
        }
        for (auto& [folder, entries] : folders) ReadBundle(folder, std::move(entries));
    }

    static std::string EntryName(const fs::path& belowBundles) { return ToLower("assets/" + belowBundles.string()); }

    void ReadBundle(const fs::path& folder, BundleEntries entries) {
        const fs::path document = m_Folder / "bundles" / folder / kBundleDocument;
        const bool described = fs::exists(document);
        BundlePlan& bundle = AddBundle(ToLower("bundles/" + folder.string()), "",
                                       described ? document : document.parent_path(), std::move(entries));
        // Set even if there is no such file, so that a message can say where to add a dependency.
        bundle.document = document;

        const JsonValue json = described ? ReadJson(document) : JsonValue::Parse("{}", "");
        for (const auto& [key, value] : json.Members())
            if (key != "dependencies" && key != "addressables")
                value.Fail("unknown member; the members are dependencies, addressables");
        if (const auto dependencies = json.Find("dependencies"))
            for (const JsonValue& name : dependencies->Items())
                bundle.record.Dependencies.push_back(ToLower(name.Text()));

        const auto addressables = json.Find("addressables");
        if (addressables) {
            for (const auto& [name, file] : addressables->Members()) {
                // Normalised to match the entry names. A path that climbs out of the folder with
                // ".." finds no entry and is refused.
                const std::string entry = EntryName((folder / file.Text()).lexically_normal());
                if (!bundle.entries.contains(entry)) file.Fail("the bundle has no such file");
                AddAddressable(name, entry, bundle);
            }
        }
        AddOwnNames(bundle, !addressables);
    }

    void AddOwnNames(const BundlePlan& bundle, bool notOnlyScenes) {
        const auto isScene = [](const auto& entry) { return entry.first.ends_with(engine::Scenes::kEnding); };
        const bool holdsScene = std::any_of(bundle.entries.begin(), bundle.entries.end(), isScene);
        for (const auto& entry : bundle.entries) {
            // Nothing but its scenes can be requested from a bundle that holds one.
            if (!isScene(entry) && (holdsScene || !notOnlyScenes || entry.first.ends_with(".png"))) continue;
            // Taken from the source file, not the entry, which has lost its capitals.
            const std::string file = entry.second.file.filename().string();
            AddAddressable(file.substr(0, file.find('.')), entry.first, bundle);
        }
    }

    void AddAddressable(const std::string& name, const std::string& entry, const BundlePlan& bundle) {
        const fs::path& file = bundle.entries.at(entry).file;
        // Names are unique across bundles, whatever their case. The same file may come twice, as a
        // scene does that "addressables" also lists under its own name; the second is passed over.
        const auto [owner, added] = m_NamedFiles.emplace(ToLower(name), file);
        if (added)
            m_Plan.addressables.push_back({name, entry, bundle.record.Name});
        else if (owner->second != file)
            Fail(file, fmt::format("the name \"{}\" is taken by {}", name, owner->second.string()));
    }

    BundleEntry Convert(const fs::path& file) const {
        const std::string ending = ToLower(file.extension().string());
        // Parsed just to refuse bad JSON; the file goes into the bundle as it is.
        if (ending == ".json") ReadJson(file);
        if (ending != ".lua") return {file};

        const base::Bytes script = base::ReadFile(file);
        // Checked before enciphering, while it is still text that the parser can read.
        lua::CheckSyntax(script, file.string());
        return {file, m_Envelope.Encrypt(script)};
    }

    BundlePlan& AddBundle(std::string_view name, const std::string& variant, const fs::path& origin,
                          BundleEntries entries) {
        const std::string path = BundlePath(name, variant);
        // The size before the bundle is appended is the index it will get. An index, unlike a
        // pointer, holds while the list grows.
        if (!m_BundlesByPath.emplace(path, m_Plan.bundles.size()).second)
            Fail(origin, fmt::format("there is another bundle named \"{}\"", name));
        return m_Plan.bundles.emplace_back(BundlePlan{{std::string(name), variant, path}, std::move(entries), origin});
    }

    const BundlePlan* FindBundle(std::string_view name) const {
        const auto found = m_BundlesByPath.find(BundlePath(name));
        if (found == m_BundlesByPath.end()) return nullptr;
        const BundlePlan& bundle = m_Plan.bundles[found->second];
        // A path can match under another name: "bundles/lua/config.main" gives the path of variant
        // "main" of "bundles/lua/config". Comparing the names rules that out.
        return bundle.record.Name == name ? &bundle : nullptr;
    }

    void CheckDependencies(const BundlePlan& bundle, std::vector<const BundlePlan*>& chain) {
        if (m_Checked.contains(&bundle)) return;
        // The chain holds the bundles from the start of the walk down to here, so meeting one
        // again is a cycle. If a needs b and b needs a, the message reads "a -> b -> a" and names
        // b's origin.
        if (const auto first = std::find(chain.begin(), chain.end(), &bundle); first != chain.end()) {
            std::string cycle;
            for (auto link = first; link != chain.end(); ++link) cycle += (*link)->record.Name + " -> ";
            Fail(chain.back()->origin, "dependency cycle " + cycle + bundle.record.Name);
        }

        chain.push_back(&bundle);
        for (const std::string& name : bundle.record.Dependencies) {
            const BundlePlan* dependency = FindBundle(name);
            if (!dependency) Fail(bundle.origin, fmt::format("unknown dependency \"{}\"", name));
            CheckDependencies(*dependency, chain);
        }
        chain.pop_back();
        // Marked after its dependencies have passed, so a bundle that several others need is
        // walked once.
        m_Checked.insert(&bundle);
    }

    fs::path m_Folder;
    // Held by reference, as is the progress function, so both must outlive the reader.
    const base::EncryptTool& m_Envelope;
    const Progress& m_Progress;
    ContentPlan m_Plan;
    std::map<std::string, size_t> m_BundlesByPath;
    std::map<std::string, fs::path> m_NamedFiles;
    std::set<const BundlePlan*> m_Checked;
};

}  // namespace

std::string BundlePath(std::string_view name, std::string_view variant) {
    // "bundles/lua/config" with "main" gives "bundles/lua/config.main.zip"; without a variant
    // there is no extra dot.
    return fmt::format("{}{}{}.zip", name, variant.empty() ? "" : ".", variant);
}

ContentPlan ReadSourceFolder(const fs::path& folder, const base::EncryptTool& envelope, const Progress& progress) {
    // Tested here because a missing folder would otherwise read as a source with nothing in it.
    if (!fs::is_directory(folder)) Fail(folder, "no such folder");
    return SourceReader(folder, envelope, progress).Read();
}

}  // namespace adit::pack
