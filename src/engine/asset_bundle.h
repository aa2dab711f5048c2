#pragma once

#include <filesystem>
#include <memory>

#include "engine/asset_library.h"
#include "engine/routine.h"

namespace adit::engine {

class AssetBundle;
class BundleFile;

namespace detail {
template <class Result>
class BundleJob;
}

/// A bundle that a worker is opening. Dropping the request leaves nothing loaded.
class BundleRequest : public Waitable {
public:
    static BundleRequest FromFile(std::filesystem::path path);

    /// The bundle web request: it fails for any file that is not below the package's streaming-assets folder.
    static BundleRequest FromPackage(std::filesystem::path path);

    bool KeepWaiting() const override;

    /// Blocks until the work is over. Empty after a failure, which is logged, and written to `failure` when it is
    /// given. Once only.
    Handle<AssetBundle> Take(std::string* failure = nullptr);

private:
    using Job = detail::BundleJob<std::shared_ptr<BundleFile>>;

    BundleRequest(std::filesystem::path path, std::shared_ptr<Job> job);

    std::filesystem::path m_Path;
    std::shared_ptr<Job> m_Job;
};

/// An asset whose bytes a worker is reading.
class AssetRequest : public Waitable {
public:
    bool KeepWaiting() const override;

    /// Blocks until the work is over, and gives what AssetLibrary::Load() would. Once only.
    Handle<Object> Take(std::string* failure = nullptr);

private:
    friend class AssetBundle;

    Handle<AssetBundle> m_Bundle;
    std::string m_Path;
    std::shared_ptr<detail::BundleJob<base::Bytes>> m_Job;
};

/// A ZIP file of assets, read as they are asked for. It keeps the file open, so an update that replaces the file does
/// not disturb it. Destroying it unloads it, with every asset that was loaded from it.
class AssetBundle final : public AssetLibrary {
public:
    /// Empty after a failure, which is logged, and written to `failure` when it is given.
    static Handle<AssetBundle> LoadFromFile(const std::filesystem::path& path, std::string* failure = nullptr);

    /// Oldest first.
    static std::vector<Handle<AssetBundle>> AllLoaded();

    explicit AssetBundle(std::shared_ptr<BundleFile> file);

    /// Whether it holds a scene.
    bool IsStreamedSceneBundle() const { return m_HoldsScene; }

    AssetRequest LoadAsync(std::string_view path);

    const std::vector<std::string>& AssetNames() const override;
    base::Bytes ReadBytes(const std::string& name) const override;

private:
    std::shared_ptr<BundleFile> m_File;
    bool m_HoldsScene;
};

}  // namespace adit::engine
