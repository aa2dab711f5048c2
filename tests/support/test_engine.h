#pragma once

#include <functional>
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "base/log.h"
#include "engine/application.h"
#include "engine/scene_object.h"
#include "support/temp_folder.h"

namespace adit::test {

/// What a test's application starts with.
struct Content {
    /// The package's files, by their path in it.
    std::map<std::string, std::string> files;

    /// On top of valid values for the required settings, whose addresses nobody answers.
    std::map<std::string, std::string> settings;

    engine::BuildKind build = engine::BuildKind::Development;

    /// A data folder that outlives the application. By default a fresh one.
    std::filesystem::path dataFolder;
};

/// A wired, headless application on a manual clock, in a temporary folder, with no scene loaded. TestGame goes on to
/// launch the game in it.
///
/// An error line that the test does not take with TakeErrors() fails it. ADIT_TEST_LOG=1 shows the whole log.
class TestEngine {
public:
    /// Exact in binary, so that sums of frames are too.
    static constexpr double kFrameTime = 1.0 / 32;

    static constexpr const char* kScriptKey = "0123456789abcdef";
    static constexpr const char* kBundleSalt = "pepper";

    explicit TestEngine(const Content& content = {});
    ~TestEngine();

    engine::Application& App() { return *m_Application; }
    engine::ManualClock& Clock() { return *m_Clock; }
    const TempFolder& Folder() const { return m_Folder; }

    void Step(int frames = 1, double frameTime = kFrameTime);

    /// Steps until the condition holds; after 30 real seconds it throws. It is for work on other threads, so by
    /// default the clock stands still and no deadline of the game can pass.
    void RunUntil(const std::function<bool()>& condition, double frameTime = 0);

    /// An active copy, in the scene, of a template written as JSON.
    engine::Handle<engine::SceneObject> Spawn(std::string_view templateJson);

    const std::vector<base::LogLine>& Lines() const { return m_Lines; }

    /// How many lines of any level contain the text.
    int CountLogged(std::string_view text) const;

    /// The messages of the errors and exceptions logged since the last call.
    std::vector<std::string> TakeErrors();

    /// Drops the application now, as quitting does. The log and the folder stay.
    void Quit() { m_Application.reset(); }

private:
    TempFolder m_Folder;
    std::shared_ptr<engine::ManualClock> m_Clock = std::make_shared<engine::ManualClock>();
    std::vector<base::LogLine> m_Lines;
    std::vector<std::string> m_Errors;
    std::optional<engine::Application> m_Application;
};

/// The message of what the function throws; empty when it does not.
std::string FailureOf(const std::function<void()>& function);

}  // namespace adit::test
