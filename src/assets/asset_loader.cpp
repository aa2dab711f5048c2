/*
 * Keeps a loader's holders as a set of addresses, whose size is the count, and ends a failing
 * loader.
 */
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
    // The state is set before the log speaks, so a subscriber that looks at this loader finds it
    // ended.
    m_State = AssetState::Faulted;
    m_Failure = errorLine;
    base::Log::Error(errorLine);
}

AssetLoaderException::AssetLoaderException(std::string_view name, std::string_view variant, std::string_view reason) {
    m_Name = m_Path = name;
    m_Variant = variant;
    Fault(fmt::format("[{}]<{}>: {}", m_Name, m_Variant, reason));
}

}  // namespace adit::assets
