#pragma once

#include "support/content_server.h"
#include "support/packing.h"

namespace adit::test {

/// Where a development build finds the script of that name, as a path in the package.
std::string ScriptPath(std::string_view name);

/// A module "Game" with every callback that the host needs, and listeners that answer the launch questions. It sets the
/// global `entered` on event 9002. Append to it to change any of that.
std::string DefaultGameScript();

/// The sources with DefaultGameScript() and the texts that a launch shows filled in, where they lack them.
Sources WithLaunchSources(Sources sources);

/// The content with all that a launch needs filled in, where it does not have it already. Content that Packed() has not
/// made gets WithLaunchSources(), and in a release build the scripts at ScriptPath() too.
Content WithLaunchDefaults(Content content);

/// The servers of a launch that does not care about them: they select a game host, and never have an update.
class QuietServers {
public:
    /// The content with the addresses of these servers, where it has none of its own.
    Content WithAddresses(Content content);

private:
    std::optional<ContentServer> m_Server;
};

/// A whole game in the test's process: a TestEngine that has been booted. Its web requests have their time limits on
/// the manual clock, so step a launch with the clock standing still.
class TestGame : private QuietServers, public TestEngine {
public:
    enum Start { kEntered, kBeforeFirstFrame };

    /// By default it runs until the launch has handed over to the scripts.
    explicit TestGame(Content content = {}, Start start = kEntered);

    /// Steps until the scripts' global `entered` is set.
    void RunUntilEntered();

    /// Runs Lua, in which `host` is the LuaToGameInterface. Its results come back as `tostring` gives them, with ", "
    /// between them; its error is thrown.
    std::string Run(std::string_view lua);

    /// The message of the error that the Lua raises; empty when it raises none.
    std::string ErrorOf(std::string_view lua);

    /// Steps until a VM runs and the Lua expression is true in it.
    void RunUntilLua(std::string_view expression, double frameTime = 0);
};

}  // namespace adit::test
