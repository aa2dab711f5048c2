#include "assets/asset_loader.h"

#include "base/log.h"

namespace adit::assets {

int32_t AssetLoader::AddReference(const IAssetHolder& holder) {
    m_ReferenceSet.insert(&holder);
    return ReferenceCount();
}

int32_t AssetLoader::RemoveReference(const IAssetHolder& holder) {
    m_ReferenceSet.erase(&holder);
    return ReferenceCount();
}

void AssetLoader::Fault(std::string_view errorLine) {
    m_State = AssetState::Faulted;
    base::Log::Error(errorLine);
}

AssetLoaderException::AssetLoaderException(std::string_view name, std::string_view variant, std::string reason)
    : m_Exception(std::move(reason)) {
    m_Name = m_Path = name;
    m_Variant = variant;
    Report();
}

engine::Handle<engine::Object> AssetLoaderException::Asset() {
    Report();
    return nullptr;
}

void AssetLoaderException::Report() {
    Fault(fmt::format("[{}]<{}>: {}", m_Name, m_Variant, m_Exception));
}

}  // namespace adit::assets
