#pragma once

#include <optional>

#include "assets/update/bundle_cache.h"
#include "engine/routine.h"

namespace adit::assets {

/// Finds, on worker threads, the bundles of a manifest that are neither built in, nor in the cache, nor collected for
/// it. Dropping it stops it.
class DifferenceScan final : public engine::Waitable {
public:
    /// `parallelism` is how many files are hashed at a time.
    DifferenceScan(ManifestPtr target, ManifestPtr builtIn, BundleCache cache, size_t parallelism);
    DifferenceScan(const DifferenceScan&) = delete;
    ~DifferenceScan() override;

    bool KeepWaiting() const override;

    /// Once it is over: the missing bundles in the manifest's order, or nothing when the scan failed.
    std::optional<std::vector<BundleManifest>> Missing() const;

    /// Once it is over: those that wait, whole, in the temporary folder.
    std::vector<BundleManifest> Collected() const;

private:
    struct Work;

    std::vector<BundleManifest> Found(BundleCache::Holding holding) const;

    std::shared_ptr<Work> m_Work;
};

}  // namespace adit::assets
