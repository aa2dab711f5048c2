#pragma once

#include "assets/asset_terminal.h"
#include "core/scheduler.h"
#include "engine/ui/sprite.h"

namespace adit::ui {

/// The launch member that holds the UI's atlases. It finds sprites by name, and answers the engine's requests for
/// atlases that are bound late.
class UIScheduler final : public core::Scheduler<UIScheduler> {
public:
    static void OnSchedulerRegister();

    /// The sprite "Icon_Gold" is in the atlas "VQ_Icon_atlaspkg". Empty when there is none.
    engine::Handle<engine::Sprite> RequestSprite(const std::string& spriteName);

    void AtlasRequested(const std::string& name, const engine::SpriteAtlas::Delivery& action);

    engine::Routine Launching() override;
    engine::Routine Recovery() override;

protected:
    void OnCreate() override;
    void OnDisable() override { m_AtlasRequests.Cancel(); }

private:
    assets::AssetTerminal m_Terminal;
    base::TextMap<engine::Handle<engine::Sprite>> m_SpriteCache;
    base::Subscription m_AtlasRequests;
};

}  // namespace adit::ui
