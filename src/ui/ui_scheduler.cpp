/*
 * Finds sprites by deriving the atlas name from the sprite name, loading that atlas through one
 * asset terminal and caching the result. The same terminal serves the preloading at launch and the
 * engine's late atlas requests, so closing it in Recovery ends them together.
 */
#include "ui/ui_scheduler.h"

#include "assets/asset_scheduler.h"
#include "core/scheduler_manager.h"
#include "ui/ui_manager.h"

namespace adit::ui {

using engine::Handle;
using engine::Sprite;
using engine::SpriteAtlas;

void UIScheduler::OnSchedulerRegister() {
    core::SchedulerManager::Register(&AddTo<>, 210);
}

void UIScheduler::OnCreate() {
    // The callback captures this, so the subscription is held in a member, which OnDisable
    // cancels.
    m_AtlasRequests = SpriteAtlas::Requested().Subscribe(
        [this](const std::string& name, const SpriteAtlas::Delivery& action) { AtlasRequested(name, action); });
}

engine::Routine UIScheduler::Launching() {
    const assets::AssetHandlePtr preloading = m_Terminal.RequestAssetAsync("bundles/ui/atlas/preloading/preloading");
    co_await *preloading;
}

engine::Routine UIScheduler::Recovery() {
    // Panels and elements go first, then the sprites they may show, then the terminal that
    // supplied the atlases. UIManager::Clear destroys at the end of the frame, hence the wait for
    // the next one.
    UIManager::Clear();
    for (const auto& [name, sprite] : m_SpriteCache) engine::Destroy(sprite);
    m_SpriteCache.clear();
    m_Terminal.Close();
    co_await engine::NextFrame();
}

// A cached handle whose sprite has been destroyed is empty; the lookup then runs again and
// overwrites the entry. Failures are not cached, so a later request tries anew.
Handle<Sprite> UIScheduler::RequestSprite(const std::string& spriteName) {
    if (const auto cached = m_SpriteCache.find(spriteName); cached != m_SpriteCache.end() && cached->second)
        return cached->second;

    // Only the first underscore counts: "Icon_Gold_Big" has the prefix "Icon" and leads to
    // "VQ_Icon_atlaspkg".
    const size_t prefixLength = spriteName.find('_');
    if (prefixLength == std::string::npos) {
        base::Log::Error(
            " SpriteName [{}] 不符合命名规范 (a sprite's name is Prefix_Name, of the atlas VQ_Prefix_atlaspkg. "
            "A picture gets a name in an atlas: a bundle's file VQ_Prefix_atlaspkg.atlas.json of "
            "{{\"sprites\": {{\"Prefix_Name\": \"{}\"}}}} shows it as Prefix_Name)",
            spriteName, spriteName);
        return nullptr;
    }

    const std::string atlasName = "VQ_" + spriteName.substr(0, prefixLength) + "_atlaspkg";
    const Handle<SpriteAtlas> atlas = m_Terminal.RequestAssetSync<SpriteAtlas>(atlasName);
    if (!atlas) {
        base::Log::Error(" Atlas [{}] 请求失败 (there is no such atlas{})", atlasName,
                         base::NearestNameNote(
                             atlasName, assets::AssetScheduler::Instance().ManifestDatabase.Names({".atlas.json"})));
        return nullptr;
    }

    Handle<Sprite> sprite = atlas->GetSprite(spriteName);
    if (!sprite) {
        base::Log::Error(" Sprite [{}] 请求失败 (the atlas {} has no such sprite{})", spriteName, atlasName,
                         base::NearestNameNote(spriteName, atlas->SpriteNames()));
        return nullptr;
    }
    m_SpriteCache[spriteName] = sprite;
    return sprite;
}

void UIScheduler::AtlasRequested(const std::string& name, const SpriteAtlas::Delivery& action) {
    // The delivery is called in any case, with an empty handle when the atlas cannot be had.
    action(m_Terminal.RequestAssetSync<SpriteAtlas>(name));
}

}  // namespace adit::ui
