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
        .Note(
            "The id, 0 to 8, of the player that took the sound, for StopSound. A name that no sound has takes a\n"
            "player all the same, and its id comes back though nothing plays; the log names the sound. 0 also\n"
            "when the name is empty or sound is off, and nothing plays then.")
        .Forward<&AudioTools::StopSound>("StopSound")
        .Method("PlayWorkerSound",
                [](Host&, Name name, bool loop) { return AudioTools::PlayWorkerSound(name.value_or(""), 1, 1, loop); })
        .Note("As PlaySound, on nine players of its own, which StopWorkerSound stops.")
        .Forward<&AudioTools::StopWorkerSound>("StopWorkerSound")
        .Forward<&AudioTools::PauseAllSound>("PauseAllSound")
        .Forward<&AudioTools::PlayerAllSound>("ResumeAllSound")
        .Forward<&AudioTools::StopAllSound>("StopAllSound")
        .Forward<&AudioTools::AudioSetting>("AudioSetting")
        .Forward<&AudioTools::AudioSettingVol>("AudioSettingVol");
}

}  // namespace adit::api
