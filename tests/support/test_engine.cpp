/*
 * Runs the application inside a test, on a manual clock that Step() advances before each frame.
 * Log lines are collected as they come, and errors are also kept apart until TakeErrors() empties
 * them or the destructor turns them into test failures. RunUntil() is built on Step() but measures
 * its limit in real time, because the manual clock may stand still.
 */
#include "support/test_engine.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/wiring.h"
#include "engine/object_builder.h"
#include "engine/render/display.h"
#include "engine/resources.h"

namespace adit::test {

TestEngine::TestEngine(const Content& content) {
    engine::ApplicationOptions options{
        .package = m_Folder / "package",
        .dataFolder = content.dataFolder.empty() ? m_Folder / "data" : content.dataFolder,
        .build = content.build,
        .clock = m_Clock,
    };
    std::filesystem::create_directories(options.package);
    for (const auto& [path, bytes] : content.files) m_Folder.Write(options.package / path, bytes);

    options.settings.Set("selectServerUrl", "http://127.0.0.1:1/gameArea?version=");
    options.settings.Set("updateUrl", "http://127.0.0.1:1/");
    options.settings.Set("scriptKey", kScriptKey);
    options.settings.Set("bundleSalt", kBundleSalt);
    // Comes last, so that a test's own settings replace the defaults above.
    for (const auto& [key, value] : content.settings) options.settings.Set(key, value);

    m_Application.emplace(std::move(options));
    base::LogHub::Instance().SetEcho(std::getenv("ADIT_TEST_LOG") != nullptr);
    // Added before Wire(), so that errors logged during the wiring count too.
    base::LogHub::Instance().Received.Add([this](const base::LogLine& line) {
        m_Lines.push_back(line);
        if (line.level >= base::LogLevel::Error) m_Errors.push_back(line.message);
    });
    app::Wire();
    // Every picture that would stand is drawn and compared, so that a change that goes unnoticed fails the test.
    engine::Display::Instance().CheckStandingPictures(true);
}

TestEngine::~TestEngine() {
    // Quits first, so that errors logged while the application goes down are reported as well.
    Quit();
    for (const std::string& error : m_Errors) ADD_FAILURE() << "unexpected error line: " << error;
}

void TestEngine::Step(int frames, double frameTime) {
    for (int frame = 0; frame < frames; ++frame) {
        m_Clock->Advance(frameTime);
        m_Application->Step();
    }
}

void TestEngine::RunUntil(const std::function<bool()>& condition, double frameTime) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Tested before the first step: a condition that already holds costs no frame.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw base::Error("the condition never held; the last line logged: {}",
                              m_Lines.empty() ? "" : m_Lines.back().message);
        Step(1, frameTime);
        std::this_thread::yield();
    }
}

engine::Handle<engine::SceneObject> TestEngine::Spawn(std::string_view templateJson) {
    engine::ObjectBuilder builder(engine::Resources::Instance());
    const auto original = builder.BuildObjects({base::JsonValue::Parse(templateJson, "template")}).front();
    builder.Take();
    engine::Handle<engine::SceneObject> copy = original->Instantiate();
    engine::DestroyImmediate(original);
    return copy;
}

// A line counts once, however often it has the text. Collected lines are not removed, so a caller
// can compare the counts before and after an event.
int TestEngine::CountLogged(std::string_view text) const {
    int count = 0;
    for (const base::LogLine& line : m_Lines) count += line.message.find(text) != std::string::npos;
    return count;
}

std::vector<std::string> TestEngine::TakeErrors() {
    return std::exchange(m_Errors, {});
}

// Catches only what derives from std::exception; anything else passes through. An exception with
// an empty message looks the same as no exception.
std::string FailureOf(const std::function<void()>& function) {
    try {
        function();
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "";
}

}  // namespace adit::test
