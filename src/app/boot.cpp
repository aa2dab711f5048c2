#include "app/boot.h"

#include "app/app_main.h"
#include "base/error.h"
#include "base/statics.h"
#include "engine/application.h"
#include "engine/layers.h"
#include "engine/scenes.h"
#include "launch/launcher.h"

namespace adit::app {
namespace {

std::string SceneFile(std::string_view name) {
    const std::filesystem::path folder = engine::Application::Instance().DataPath() / "scenes";
    return fmt::format("{}/{}{}", folder.string(), name, engine::Scenes::kEnding);
}

}  // namespace

std::optional<LaunchFailure>& StoppedLaunch() {
    struct Slot : std::optional<LaunchFailure> {};
    return base::Static<Slot>();
}

void Boot() {
    // The layers are read when one is first named, which is too late to report a malformed setting.
    engine::Layers::LayerToName(0);

    engine::Scenes& scenes = engine::Scenes::Instance();
    scenes.VerifyBuiltIn();
    if (scenes.BuildIndexOf(launch::Launcher::LAUNCH_SCENE) < 0)
        throw base::Error("{}: the launch scene is missing", SceneFile(launch::Launcher::LAUNCH_SCENE));

    const std::string& first = scenes.BuiltIn().front();
    scenes.LoadNow(first, engine::LoadSceneMode::Single);
    if (!AppMain::Instance() || !AppMain::Instance()->IsActiveAndEnabled() || AppMain::Instance()->Name() != "AppMain")
        throw base::Error("{}: it needs a working AppMain on an active object named \"AppMain\"", SceneFile(first));

    // Every launch pass would end with the config dirty, and so be followed by another.
    if (base::IsBlank(core::BuildSwitches::Instance().DefaultConfigVariant()))
        throw base::Error("{}: AppMain's m_DefaultConfigVariant is blank", SceneFile(first));
}

}  // namespace adit::app
