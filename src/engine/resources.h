#pragma once

#include <filesystem>

#include "engine/asset_library.h"

namespace adit::engine {

/// The built-in resources: the files below the package's "resources" folder.
class Resources final : public AssetLibrary {
public:
    static Resources& Instance();

    explicit Resources(const std::filesystem::path& folder);

    /// The first T at that path, which may leave out the file's ending. Empty when there is none.
    template <class T>
    static Handle<T> Find(std::string_view path) {
        for (const std::string& name : Instance().NamesFor(path))
            if (Handle<T> asset = Instance().Load(name).template As<T>()) return asset;
        return nullptr;
    }

    const std::vector<std::string>& AssetNames() const override { return m_Names; }
    base::Bytes ReadBytes(const std::string& name) const override;

private:
    std::vector<std::string> NamesFor(std::string_view path) const;

    std::vector<std::string> m_Names;
    base::TextMap<std::filesystem::path> m_Files;
};

}  // namespace adit::engine
