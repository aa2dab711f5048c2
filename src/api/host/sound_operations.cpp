#include "api/exports.h"
#include "api/lua_to_game_interface.h"
#include "game/audio/audio_tools.h"
#include "lua/export.h"

namespace adit::api {

void ExportSoundOperations() {
    using game::AudioTools;
    using Host = LuaToGameInterface;
    using Name = std::optional<std::string_view>;

    lua::Scope::Extend<Host>()
        .Method("PlayMusic", [](Host&, Name name, bool loop) { AudioTools::PlayMusic(name.value_or(""), 1, loop); })
        .Forward<&AudioTools::StopMusic>("StopMusic")
        .Method("PlaySound",
                [](Host&, Name name, bool loop) { return AudioTools::PlaySound(name.value_or(""), 1, 1, loop); })
        .Forward<&AudioTools::StopSound>("StopSound")
        .Method("PlayWorkerSound",
                [](Host&, Name name, bool loop) { return AudioTools::PlayWorkerSound(name.value_or(""), 1, 1, loop); })
        .Forward<&AudioTools::StopWorkerSound>("StopWorkerSound")
        .Forward<&AudioTools::PauseAllSound>("PauseAllSound")
        .Forward<&AudioTools::PlayerAllSound>("ResumeAllSound")
        .Forward<&AudioTools::StopAllSound>("StopAllSound")
        .Forward<&AudioTools::AudioSetting>("AudioSetting")
        .Forward<&AudioTools::AudioSettingVol>("AudioSettingVol");
}

}  // namespace adit::api
