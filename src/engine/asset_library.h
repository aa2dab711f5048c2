#pragma once

#include <functional>
#include <set>

#include "base/bytes.h"
#include "base/text.h"
#include "engine/object.h"

namespace adit::engine {

/// The content of a ".lua", ".bytes" or ".txt" file.
class TextAsset final : public Object {
public:
    explicit TextAsset(base::Bytes content) : m_Content(std::move(content)) {}

    const base::Bytes& Content() const { return m_Content; }

private:
    base::Bytes m_Content;
};

/// A set of files that become assets when they are asked for: the built-in resources, or a bundle. Each is made once
/// and belongs to the library, whose destruction destroys it. Paths are matched without regard to case.
class AssetLibrary : public Object {
public:
    /// The libraries that have not been destroyed, oldest first.
    static std::vector<Handle<AssetLibrary>> AllOpen();

    /// The paths of its files: in lower case, and in name order.
    virtual const std::vector<std::string>& AssetNames() const = 0;

    /// `name` is one of AssetNames(). A file that cannot be read is an error.
    virtual base::Bytes ReadBytes(const std::string& name) const = 0;

    bool Contains(std::string_view path) const;

    /// Empty when there is no such file; also when it is damaged, which is logged with its name and, when `failure` is
    /// given, written there in the same words.
    Handle<Object> Load(std::string_view path, std::string* failure = nullptr);

    /// Load(), for a file whose bytes have been read already, on a worker perhaps.
    Handle<Object> LoadFromBytes(std::string_view path, base::Bytes bytes, std::string* failure = nullptr);

    /// The asset, if it has been made and still lives.
    Handle<Object> FindLoaded(std::string_view path) const;

    /// Follows a reference from one file to another: in this library first, then in the other open ones. Empty when no
    /// library has the file; a damaged one is an error.
    Handle<Object> Resolve(std::string_view path);

    /// What to say of a path that Resolve() found nowhere: that, and the nearest of the paths with its ending that the
    /// open libraries hold.
    virtual std::string NotFound(std::string_view path) const;

    /// That no asset has the path, and the nearest of those among `paths` that have its ending, such as ".png".
    static std::string NoAssetAmong(std::string_view path, const std::vector<std::string_view>& paths);

    /// The object is destroyed with the library.
    void Own(Handle<Object> object) { m_Owned.push_back(std::move(object)); }

protected:
    AssetLibrary();

    void Dismantle() override;

private:
    Handle<Object> Obtain(const std::string& name);
    Handle<Object> Import(const std::string& name, base::Bytes bytes);

    base::TextMap<Handle<Object>> m_Loaded;
    std::vector<Handle<Object>> m_Owned;
    std::set<std::string> m_Importing;
};

/// How a file becomes an asset, by the ending of its name. Texts, ".template.json" and ".asset.json" are known from the
/// start; the engine's systems add theirs.
class AssetImporters {
public:
    struct Source {
        AssetLibrary& library;
        const std::string& name;
        base::Bytes bytes;
    };

    /// Throws when the file is damaged.
    using Importer = std::function<Handle<Object>(Source source)>;

    struct Entry {
        std::string ending;
        Importer import;
    };

    static AssetImporters& Instance();

    AssetImporters();

    void Register(std::string ending, Importer importer);

    /// Null when the ending is unknown.
    const Entry* For(std::string_view name) const;

private:
    std::vector<Entry> m_Entries;
};

}  // namespace adit::engine
