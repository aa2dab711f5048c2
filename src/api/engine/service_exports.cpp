/*
 * Publishes the engine's global services to Lua: application, screen, time, random numbers,
 * resources, scenes and logging. ExportEngineServices passes one Engine scope to three helpers.
 * Most entries are static on the Lua side, so scripts need no instance; where the C++ side is a
 * singleton, a lambda fetches it when the script makes the call.
 */
#include "api/exports.h"
#include "base/log.h"
#include "engine/application.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scenes.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "lua/export.h"

namespace adit::api {
namespace {

using namespace engine;

// Called inside the lambdas rather than once during export, so registering the classes does not
// itself touch the application instance.
Application& App() {
    return Application::Instance();
}

void ExportApplication(const lua::Scope& scope) {
    // Paths are converted with string(), so scripts receive plain text and not a path object. The
    // frame rate is a member of the instance, which is why it needs a getter and setter pair here
    // instead of a static field binding.
    scope.Class<Application>("Application")
        .StaticProperty("dataPath", [] { return App().DataPath().string(); })
        .StaticProperty("streamingAssetsPath", [] { return App().StreamingAssetsPath().string(); })
        .StaticProperty("persistentDataPath", [] { return App().PersistentDataPath().string(); })
        .StaticProperty("temporaryCachePath", [] { return App().TemporaryCachePath().string(); })
        .StaticProperty("isEditor", [] { return App().IsEditor(); })
        .StaticProperty("isDevelopmentBuild", [] { return App().IsDevelopmentBuild(); })
        .StaticProperty("isHeadless", [] { return App().Options().headless; })
        .StaticProperty(
            "targetFrameRate", [] { return App().targetFrameRate; }, [](int rate) { App().targetFrameRate = rate; })
        .Static("Quit", [] { App().Quit(); });

    // Size and safe area are read from the singleton on each access, so they follow a resize. The
    // neverSleep flag is static and is bound directly.
    scope.Class<Screen>("Screen")
        .StaticProperty("width", [] { return Screen::Instance().Width(); })
        .StaticProperty("height", [] { return Screen::Instance().Height(); })
        .StaticProperty("safeArea", [] { return Screen::Instance().SafeArea(); })
        .StaticField<&Screen::neverSleep>("neverSleep");

    // Scale is the one value here with a setter. The fixed step is published as a constant, since
    // kFixedStep does not change while the program runs.
    scope.Class<Time>("Time")
        .StaticProperty<&Time::Now>("time")
        .StaticProperty<&Time::Delta>("deltaTime")
        .StaticProperty<&Time::Unscaled>("unscaledTime")
        .StaticProperty<&Time::UnscaledDelta>("unscaledDeltaTime")
        .StaticProperty<&Time::RealSinceStartup>("realTime")
        .StaticProperty<&Time::FrameCount>("frameCount")
        .StaticProperty<&Time::Scale, &Time::SetScale>("timeScale")
        .Constant("fixedDeltaTime", Time::kFixedStep);

    // Two Range overloads keep whole numbers and floats apart. The value property passes 0.f and
    // 1.f to select the float version; plain 0 and 1 would select the integer one.
    scope.Class<Random>("Random")
        .Static<&Random::Seed>("Seed")
        .Static("Range", [](int32_t min, int32_t max) { return Random::Range(min, max); })
        .Static("Range", [](float min, float max) { return Random::Range(min, max); })
        .StaticProperty("value", [] { return Random::Range(0.f, 1.f); });

    // Find is instantiated for the Object base, so Load can return an asset of whatever derived
    // type it finds.
    scope.Class<Resources, Object>("Resources").Static<&Resources::Find<Object>>("Load");
}

void ExportScenes(const lua::Scope& scope) {
    scope.Enum<LoadSceneMode>("LoadSceneMode");
    // Scenes are described to scripts through getters alone, so none of these properties can be
    // assigned.
    scope.Class<Scene>("Scene")
        .Property<&Scene::Name>("name")
        .Property<&Scene::GetHandle>("handle")
        .Property<&Scene::BuildIndex>("buildIndex")
        .Property<&Scene::IsLoaded>("isLoaded")
        .Method<&Scene::RootObjects>("GetRootObjects");

    // The singleton is looked up on each call, so active and all reflect the scenes at that
    // moment.
    scope.Class<Scenes>("Scenes")
        .StaticProperty("active", [] { return Scenes::Instance().Active(); })
        .StaticProperty("all", [] { return Scenes::Instance().All(); })
        .Static("FindByName", [](std::string_view name) { return Scenes::Instance().FindByName(name); });
}

void ExportLog(const lua::Scope& scope) {
    using base::LogLevel;
    using base::LogLine;
    // The level itself is not exposed, just two tests on it. A warning must match exactly, while
    // isError also covers levels above Error, so a line at Error gives isWarning false and isError
    // true.
    scope.Class<LogLine>("LogLine")
        .ReadOnlyField<&LogLine::message>("message")
        .ReadOnlyField<&LogLine::trace>("trace")
        .Property("isWarning", [](LogLine& line) { return line.level == LogLevel::Warning; })
        .Property("isError", [](LogLine& line) { return line.level >= LogLevel::Error; });

    // Messages are written through base::Log, while the received field and the enabled switch
    // belong to LogHub; scripts see them as one class. The lambdas narrow each call to a single
    // piece of text.
    scope.Class<base::Log>("Log")
        .Static("Info", [](std::string_view text) { base::Log::Info(text); })
        .Static("Warning", [](std::string_view text) { base::Log::Warning(text); })
        .Static("Error", [](std::string_view text) { base::Log::Error(text); })
        .StaticField<&base::LogHub::Received>("received")
        .StaticProperty(
            "enabled", [] { return base::LogHub::Instance().IsEnabled(); },
            [](bool enabled) { base::LogHub::Instance().SetEnabled(enabled); });
}

}  // namespace

void ExportEngineServices() {
    const lua::Scope scope("Engine");
    ExportApplication(scope);
    ExportScenes(scope);
    ExportLog(scope);
}

}  // namespace adit::api
