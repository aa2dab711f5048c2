#include <csignal>
#include <cstdio>

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <unistd.h>

#include "base/error.h"
#include "serve/content_site.h"
#include "serve/game_servers.h"

namespace {

using namespace adit::serve;

constexpr const char* kFooter = R"help(Once it listens it prints these lines and closes its standard output:

  ADIT_SERVE_PID=...           end it with SIGTERM or SIGINT
  ADIT_HTTP_PORT=...
  ADIT_GAME_PORT=...
  ADIT_CHAT_PORT=...
  ADIT_UPDATE_URL=...          for the setting updateUrl
  ADIT_SELECT_SERVER_URL=...   for the setting selectServerUrl

So a shell script starts it, and waits until it is ready, like this:

  eval "$(adit-serve TREE &)"
  adit PACKAGE --set updateUrl="$ADIT_UPDATE_URL" --set selectServerUrl="$ADIT_SELECT_SERVER_URL"
  kill "$ADIT_SERVE_PID"

Exit status: 0 ended by a signal, 1 cannot start, 2 usage.)help";

struct Options {
    std::string tree;
    uint16_t httpPort = 0;
    uint16_t gamePort = 0;
    uint16_t chatPort = 0;
    std::string gameHost;
};

void Serve(const Options& options) {
    // Before any thread starts, so that all inherit the mask and the signals come to sigwait.
    sigset_t endings;
    sigemptyset(&endings);
    for (const int ending : {SIGINT, SIGTERM}) sigaddset(&endings, ending);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    const FrameServer chat(options.chatPort, ChatServer());
    const FrameServer game(options.gamePort, GameServer(chat.Port()));
    const std::string ownHost = fmt::format("127.0.0.1:{}", game.Port());
    const ContentSite site{options.tree, options.gameHost.empty() ? ownHost : options.gameHost};
    const WebServer web(options.httpPort, [&](const auto& request, auto& response) { site.Answer(request, response); });

    fmt::print("ADIT_SERVE_PID={}\n", getpid());
    fmt::print("ADIT_HTTP_PORT={}\n", web.Port());
    fmt::print("ADIT_GAME_PORT={}\n", game.Port());
    fmt::print("ADIT_CHAT_PORT={}\n", chat.Port());
    fmt::print("ADIT_UPDATE_URL={}\n", web.Url());
    fmt::print("ADIT_SELECT_SERVER_URL={}{}\n", web.Url(), ContentSite::kSelectServerPath);
    if (!std::freopen("/dev/null", "w", stdout)) throw adit::base::Error("cannot close the standard output");

    int received = 0;
    sigwait(&endings, &received);
}

}  // namespace

int main(int argc, char** argv) try {
    Options options;
    CLI::App command("Plays the game's servers on loopback, for development and tests.", "adit-serve");
    command.footer(kFooter);
    command.add_option("TREE", options.tree, "The content tree that adit-pack wrote")
        ->required()
        ->check(CLI::ExistingDirectory);
    command.add_option("--http-port", options.httpPort,
                       "The port for content and server selection; default: a free one");
    command.add_option("--game-port", options.gamePort, "The port of the game server; default: a free one");
    command.add_option("--chat-port", options.chatPort, "The port of the chat server; default: a free one");
    command.add_option("--game-host", options.gameHost,
                       "The game host that the server selection answers; default: the game server's address");
    try {
        command.parse(argc, argv);
    } catch (const CLI::ParseError& failure) {
        return command.exit(failure) == 0 ? 0 : 2;
    }
    Serve(options);
    return 0;
} catch (const std::exception& failure) {
    std::fprintf(stderr, "adit-serve: %s\n", failure.what());
    return 1;
}
