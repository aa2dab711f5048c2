#pragma once

#include <unordered_set>

#include "assets/asset_handle.h"
#include "base/error.h"

namespace adit::assets {

/// Whatever holds a reference on a loader: a receptionist, or a loader that needs it.
class IAssetHolder {};

/// What stands behind a handle: it loads one bundle or one asset, step by step, and counts its holders.
/// Only the AssetScheduler makes loaders.
class AssetLoader : public AssetHandle, public IAssetHolder, public std::enable_shared_from_this<AssetLoader> {
public:
    const std::string& Name() const override { return m_Name; }
    const std::string& Path() const override { return m_Path; }
    const std::string& Variant() const override { return m_Variant; }
    AssetState State() const override { return m_State; }
    std::string Failure() const override { return m_Failure; }

    int32_t ReferenceCount() const { return static_cast<int32_t>(m_ReferenceSet.size()); }

    // A holder counts once, however often it is added. Both answer the new count.
    int32_t AddReference(const IAssetHolder& holder);
    int32_t RemoveReference(const IAssetHolder& holder);

    virtual void Dispose() = 0;

    /// One step of progress. False when it needs no more.
    virtual bool Next() = 0;

protected:
    /// Logs the line, and keeps it as the failure.
    void Fault(std::string_view errorLine);

    AssetState m_State = AssetState::Created;
    std::string m_Failure;
    std::string m_Name;
    std::string m_Path;
    std::string m_Variant;

private:
    std::unordered_set<const IAssetHolder*> m_ReferenceSet;
};

using AssetLoaderPtr = std::shared_ptr<AssetLoader>;

/// Thrown at a loader that, while it is made, asks for one that is waiting for it to be made.
class DependencyCycle : public base::Error {
public:
    using Error::Error;
};

/// The answer to a name that cannot be served. It logs its reason when it is made, which is once for each request.
class AssetLoaderException final : public AssetLoader {
public:
    AssetLoaderException(std::string_view name, std::string_view variant, std::string_view reason);

    engine::Handle<engine::Object> Asset() override { return nullptr; }
    AssetHandle& LoadSync() override { return *this; }
    AssetHandle& LoadAsync() override { return *this; }
    bool IsDisposed() const override { return m_Disposed; }
    void Dispose() override { m_Disposed = true; }
    bool Next() override { return false; }

private:
    bool m_Disposed = false;
};

}  // namespace adit::assets
