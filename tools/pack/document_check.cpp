#include "pack/document_check.h"

#include <algorithm>

#include <unistd.h>

#include "app/wiring.h"
#include "assets/config/config_scheduler.h"
#include "base/error.h"
#include "base/file.h"
#include "base/lookup.h"
#include "engine/application.h"
#include "engine/object_builder.h"
#include "engine/resources.h"
#include "engine/scenes.h"
#include "lua/syntax.h"
#include "script/lua_manager.h"

namespace adit::pack {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemplateEnding = ".template.json";
constexpr std::string_view kCodeBundle = "bundles/lua/code";

/// A bundle as it will be written, so that its documents find the assets beside them and in the bundles that are open
/// with it.
class PlannedBundle final : public engine::AssetLibrary {
public:
    PlannedBundle(const ContentPlan& plan, const BundlePlan& bundle) : m_Plan(plan), m_Bundle(bundle) {
        for (const auto& [name, entry] : bundle.entries) m_Names.push_back(name);
    }

    const std::vector<std::string>& AssetNames() const override { return m_Names; }

    base::Bytes ReadBytes(const std::string& name) const override {
        const BundleEntry& entry = m_Bundle.entries.at(name);
        return entry.converted ? *entry.converted : base::ReadFile(entry.file);
    }

    /// Which bundle has it, and how this one comes to load that one with it.
    std::string NotFound(std::string_view path) const override {
        const std::string entry = base::ToLower(path);
        const auto holder = std::ranges::find_if(
            m_Plan.bundles, [&](const BundlePlan& bundle) { return bundle.entries.contains(entry); });
        if (holder == m_Plan.bundles.end()) {
            std::vector<std::string_view> paths;
            for (const BundlePlan& bundle : m_Plan.bundles)
                for (const auto& [name, entry] : bundle.entries) paths.push_back(name);
            for (const engine::Handle<AssetLibrary>& library : AllOpen())
                paths.insert(paths.end(), library->AssetNames().begin(), library->AssetNames().end());
            return NoAssetAmong(path, paths);
        }
        std::string problem = fmt::format("\"{}\" is in the bundle \"{}\", which \"{}\" does not name as a dependency",
                                          path, holder->record.Name, m_Bundle.record.Name);
        if (!m_Bundle.document.empty())
            problem += fmt::format(": add it to \"dependencies\" in {}", m_Bundle.document.string());
        return problem;
    }

private:
    const ContentPlan& m_Plan;
    const BundlePlan& m_Bundle;
    std::vector<std::string> m_Names;
};

/// What the game has open when it loads the bundle: the bundle, those it needs and theirs, and those the launch holds.
std::vector<const BundlePlan*> OpenWith(const ContentPlan& plan, const BundlePlan& bundle) {
    std::vector<const BundlePlan*> open{&bundle};
    for (const BundlePlan& held : plan.bundles)
        if (held.held && &held != &bundle) open.push_back(&held);
    for (size_t next = 0; next < open.size(); ++next) {
        for (const std::string& name : open[next]->record.Dependencies) {
            const auto dependency = std::ranges::find_if(plan.bundles, [&](const BundlePlan& candidate) {
                return candidate.record.Name == name && candidate.record.Variant.empty();
            });
            if (dependency != plan.bundles.end() && std::ranges::find(open, &*dependency) == open.end())
                open.push_back(&*dependency);
        }
    }
    return open;
}

bool IsDocument(const std::string& name) {
    return name.ends_with(kTemplateEnding) || name.ends_with(engine::Scenes::kEnding);
}

/// An application of the source folder's own, whose writable folder goes when it does.
struct Reader {
    explicit Reader(const fs::path& source, const base::Settings& settings)
        : dataFolder(fs::temp_directory_path() / fmt::format("adit-pack-{}", getpid())),
          application({.package = source, .dataFolder = dataFolder, .settings = settings}) {
        app::RegisterTypes();
    }
    ~Reader() {
        std::error_code ignored;
        fs::remove_all(dataFolder, ignored);
    }

    fs::path dataFolder;
    engine::Application application;
};

void BuildScene(engine::AssetLibrary& library, const base::Bytes& bytes, const std::string& name) {
    engine::ObjectBuilder(library).BuildObjects(base::JsonValue::Parse(bytes, name)["objects"].Items());
}

void CheckDocument(engine::AssetLibrary& library, const std::string& name, const fs::path& file) {
    try {
        if (name.ends_with(kTemplateEnding))
            library.Resolve(name);
        else if (name.ends_with(engine::Scenes::kEnding))
            BuildScene(library, library.ReadBytes(name), name);
    } catch (const std::exception& failure) {
        // The reader names the document by its entry, which the author does not see.
        std::string_view problem = failure.what();
        if (problem.starts_with(name + ": ")) problem.remove_prefix(name.size() + 2);
        throw base::Error("{}: {}", file.string(), problem);
    }
}

bool IsScriptBundle(const BundlePlan& bundle) {
    return bundle.record.Name == kCodeBundle || bundle.record.Name == assets::ConfigSchedulerBundle::kBundleName;
}

/// A `require` of a module that is not there would fail only when the game comes to it.
void CheckRequires(const ContentPlan& plan) {
    std::vector<std::string> modules = lua::StandardModules();
    for (const std::string_view linked : script::LuaManager::LinkedModuleNames()) modules.emplace_back(linked);
    std::vector<std::string> files;
    std::vector<const BundleEntry*> scripts;
    for (const BundlePlan& bundle : plan.bundles) {
        if (!IsScriptBundle(bundle)) continue;
        for (const auto& [name, entry] : bundle.entries) {
            if (!name.ends_with(".lua")) continue;
            files.push_back(name);
            scripts.push_back(&entry);
            // The game finds a module by the end of its path: "assets/lua/services/shop.lua" as "Services.Shop".
            const std::string_view path = std::string_view(name).substr(0, name.size() - 4);
            modules.push_back(base::ReplaceAll(path.substr(path.find('/', path.find('/') + 1) + 1), "/", "."));
        }
    }
    const auto found = [&](const std::string& module) {
        const std::string ending = "/" + base::ToLower(base::ReplaceAll(module, ".", "/")) + ".lua";
        return base::Contains(modules, module) ||
               std::ranges::any_of(files, [&](const std::string& file) { return file.ends_with(ending); });
    };
    for (const BundleEntry* script : scripts) {
        for (const lua::LiteralRequire& required : lua::LiteralRequires(base::ReadFile(script->file))) {
            if (found(required.module)) continue;
            throw base::Error("{}:{}: no bundle holds the module \"{}\" that it requires{}", script->file.string(),
                              required.line, required.module, base::NearestNameNote(required.module, modules));
        }
    }
}

}  // namespace

void CheckDocuments(const fs::path& source, const base::Settings& settings, const ContentPlan& plan) {
    CheckRequires(plan);
    const Reader reader(source, settings);
    engine::Resources& resources = engine::Resources::Instance();
    std::error_code absent;
    for (const fs::directory_entry& scene : fs::directory_iterator(source / "scenes", absent))
        if (scene.path().string().ends_with(engine::Scenes::kEnding))
            BuildScene(resources, base::ReadFile(scene.path()), scene.path().string());

    // Each bundle with only what is open beside it in the game, where an asset of any other would not be found.
    for (const BundlePlan& bundle : plan.bundles) {
        if (std::ranges::none_of(bundle.entries, [](const auto& entry) { return IsDocument(entry.first); })) continue;
        std::vector<engine::Handle<PlannedBundle>> open;
        for (const BundlePlan* library : OpenWith(plan, bundle))
            open.push_back(engine::Create<PlannedBundle>(plan, *library));
        for (const auto& [name, entry] : bundle.entries) CheckDocument(*open.front(), name, entry.file);
        for (const engine::Handle<PlannedBundle>& library : open) engine::DestroyImmediate(library);
    }
}

}  // namespace adit::pack
