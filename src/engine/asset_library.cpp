/*
 * Turns named bytes into objects, and keeps one object for each name in a library. Load() is the
 * outer entry, which logs failures and returns null; beneath it Obtain() looks in m_Loaded and
 * otherwise has Import() run the importer chosen by the name's ending. An importer may refer to
 * further files through Resolve(), which leads back into Obtain(), so imports nest and m_Importing
 * tracks the chain. All open libraries share one list, kept in the order of opening. Dismantle()
 * takes a library off that list and destroys what it loaded.
 */
#include "engine/asset_library.h"

#include <algorithm>

#include "base/error.h"
#include "base/log.h"
#include "base/statics.h"
#include "engine/object_builder.h"

namespace adit::engine {
namespace {

// Files that refer to files are imported recursively, so the length of such a chain must be bounded.
constexpr size_t kMaxImportDepth = 32;

// A type of its own, because base::Static() finds a value by its type.
struct OpenLibraries : std::vector<Handle<AssetLibrary>> {};

template <class Build>
AssetImporters::Importer DocumentImporter(Build build) {
    return [build](const AssetImporters::Source& source) {
        ObjectBuilder builder(source.library);
        Handle<Object> asset = build(builder, base::JsonValue::Parse(source.bytes, source.name));
        // Inner objects go to the library, so that Dismantle() destroys them along with the asset.
        for (Handle<Object>& inner : builder.Take()) source.library.Own(std::move(inner));
        return asset;
    };
}

template <class Make>
Handle<Object> LoggingFailure(std::string_view path, std::string* told, const Make& make) {
    try {
        return make();
    } catch (const std::exception& failure) {
        std::string line = fmt::format("cannot load the asset \"{}\": {}", path, failure.what());
        base::Log::Error(line);
        if (told) *told = std::move(line);
        return nullptr;
    }
}

}  // namespace

// This library's names come first, then those of the other open ones, since Resolve() searches
// them all.
std::string AssetLibrary::NotFound(std::string_view path) const {
    std::vector<std::string_view> paths(AssetNames().begin(), AssetNames().end());
    for (const Handle<AssetLibrary>& library : AllOpen())
        if (library.Get() != this)
            paths.insert(paths.end(), library->AssetNames().begin(), library->AssetNames().end());
    return NoAssetAmong(path, paths);
}

std::string AssetLibrary::NoAssetAmong(std::string_view path, const std::vector<std::string_view>& paths) {
    // For "ui/Menu.LUA" the ending is ".lua". Without a dot, rfind() gives npos, min() cuts it to
    // the size, and the empty ending lets every candidate through.
    const std::string ending = base::ToLower(path.substr(std::min(path.rfind('.'), path.size())));
    std::vector<std::string_view> alike;
    for (const std::string_view candidate : paths)
        if (candidate.ends_with(ending)) alike.push_back(candidate);
    return fmt::format("there is no asset \"{}\"{}", path, base::NearestNameNote(path, alike));
}

AssetLibrary::AssetLibrary() {
    base::Static<OpenLibraries>().push_back(*this);
}

std::vector<Handle<AssetLibrary>> AssetLibrary::AllOpen() {
    OpenLibraries& open = base::Static<OpenLibraries>();
    // Handles that have become empty are dropped before the list is returned. Callers get a copy,
    // so a library may open or close while they loop over it.
    std::erase(open, Handle<AssetLibrary>());
    return open;
}

bool AssetLibrary::Contains(std::string_view path) const {
    // Needs AssetNames() sorted and in lower case; an unsorted list would make the search miss
    // names that are there.
    return std::binary_search(AssetNames().begin(), AssetNames().end(), base::ToLower(path));
}

Handle<Object> AssetLibrary::Load(std::string_view path, std::string* failure) {
    // A missing name is no failure: the result is null, with nothing logged or written to
    // `failure`.
    if (!Contains(path)) return nullptr;
    return LoggingFailure(path, failure, [&] { return Obtain(base::ToLower(path)); });
}

Handle<Object> AssetLibrary::LoadFromBytes(std::string_view path, base::Bytes bytes, std::string* failure) {
    // A synchronous load may have brought the asset in while its bytes were being read. The bytes
    // are then dropped, so that the name keeps a single object.
    if (Handle<Object> loaded = FindLoaded(path)) return loaded;
    return LoggingFailure(path, failure, [&] { return Import(base::ToLower(path), std::move(bytes)); });
}

Handle<Object> AssetLibrary::FindLoaded(std::string_view path) const {
    const auto found = m_Loaded.find(base::ToLower(path));
    return found == m_Loaded.end() ? nullptr : found->second;
}

// This library wins over the others, which are tried oldest first. Exceptions pass through, so a
// broken reference also fails the asset that refers to it.
Handle<Object> AssetLibrary::Resolve(std::string_view path) {
    if (Contains(path)) return Obtain(base::ToLower(path));
    for (const Handle<AssetLibrary>& library : AllOpen())
        if (library->Contains(path)) return library->Obtain(base::ToLower(path));
    return nullptr;
}

Handle<Object> AssetLibrary::Obtain(const std::string& name) {
    Handle<Object> loaded = FindLoaded(name);
    return loaded ? loaded : Import(name, ReadBytes(name));
}

Handle<Object> AssetLibrary::Import(const std::string& name, base::Bytes bytes) {
    // An asset imported now could land in m_Loaded after Dismantle() has emptied it, and nothing
    // would destroy it.
    if (IsDying()) throw base::Error("its library has been unloaded");
    const AssetImporters::Entry* importer = AssetImporters::Instance().For(name);
    if (!importer) throw base::Error("{}: unknown kind of file", name);
    // With 32 imports under way the next one is refused, and so is a name already in the set, as
    // when a refers to b and b to a. This throws before the try, so the entry of the outer import
    // stays for that import to erase.
    if (m_Importing.size() >= kMaxImportDepth || !m_Importing.insert(name).second)
        throw base::Error("{}: it refers to itself, or lies too deep in a chain of references", name);

    Handle<Object> asset;
    try {
        asset = importer->import({*this, name, std::move(bytes)});
    } catch (const std::exception& failure) {
        // Erased before the test below, which then tells whether an outer import remains. If a
        // needs b and b needs c, a fault in c reaches a as "b: c: fault", and a passes it on
        // unchanged.
        m_Importing.erase(name);
        // The error is logged under the asset that was asked for, which may be far from the file that is damaged.
        if (!m_Importing.empty()) throw base::Error("{}: {}", name, failure.what());
        throw;
    } catch (...) {
        // Without this, a later load of the same name would be refused as a reference to itself.
        m_Importing.erase(name);
        throw;
    }
    m_Importing.erase(name);

    const std::string_view file = base::AfterLast(name, '/');
    // A name that the importer set is kept. Otherwise "ui/menu.template.json" gives "menu": the
    // folder goes, then the 14 characters of the matched ending.
    if (asset->Name().empty()) asset->SetName(std::string(file.substr(0, file.size() - importer->ending.size())));
    // Stored last, so a failed import leaves no entry and the next load tries again.
    return m_Loaded[name] = asset;
}

void AssetLibrary::Dismantle() {
    // Off the list first, so that AllOpen() no longer offers this library while its assets are
    // being destroyed.
    std::erase(base::Static<OpenLibraries>(), Handle<AssetLibrary>(*this));
    // The map is emptied before the loop, so code that runs during the destruction cannot change
    // what is being iterated, nor find a dying asset here.
    for (const auto& [name, asset] : std::exchange(m_Loaded, {})) DestroyImmediate(asset);
    for (const Handle<Object>& object : std::exchange(m_Owned, {})) DestroyImmediate(object);
}

AssetImporters& AssetImporters::Instance() {
    return base::Static<AssetImporters>();
}

AssetImporters::AssetImporters() {
    // The source is taken by value so that its bytes can be moved into the asset.
    for (const char* ending : {".lua", ".bytes", ".txt"})
        Register(ending, [](Source source) { return Create<TextAsset>(std::move(source.bytes)); });
    Register(".template.json", DocumentImporter([](ObjectBuilder& builder, const base::JsonValue& json) {
                 // BuildObjects() takes a list, so the document goes in as a list of one and the
                 // first object becomes the asset.
                 return builder.BuildObjects({json}).front();
             }));
    Register(".asset.json", DocumentImporter([](ObjectBuilder& builder, const base::JsonValue& json) {
                 return builder.BuildAsset(json);
             }));
}

void AssetImporters::Register(std::string ending, Importer importer) {
    m_Entries.push_back({std::move(ending), std::move(importer)});
}

// The entry registered first wins: ".json" registered later would not take over "x.asset.json".
const AssetImporters::Entry* AssetImporters::For(std::string_view name) const {
    const auto found =
        std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return name.ends_with(e.ending); });
    return found == m_Entries.end() ? nullptr : &*found;
}

}  // namespace adit::engine
