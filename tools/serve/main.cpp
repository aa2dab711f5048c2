/*
 * Parses the command line, starts the chat, game and web servers, prints their addresses for a
 * shell to evaluate, and waits for a signal. Serve does this in the current process.
 * ServeInBackground forks first, runs Serve in the child, and learns through a pipe whether it
 * came as far as listening. Failures travel as exceptions to main, in the parent and the child
 * alike, and become one line on standard error and status 1.
 */
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/error.h"
#include "serve/content_site.h"
#include "serve/game_servers.h"

namespace {

using namespace adit::serve;

// The variable names must match those that Serve prints, since scripts evaluate its output.
constexpr const char* kFooter = R"help(Once it listens it prints these lines and closes its standard output:

  ADIT_SERVE_PID=...           end it with SIGTERM or SIGINT
  ADIT_HTTP_PORT=...
  ADIT_GAME_PORT=...
  ADIT_CHAT_PORT=...
  ADIT_UPDATE_URL=...          for the setting updateUrl
  ADIT_SELECT_SERVER_URL=...   for the setting selectServerUrl

With --background it returns then, and the servers go on by themselves. So a shell script starts it, goes on only
once it listens, and ends it like this:

  servers=$(adit-serve TREE --background) && eval "$servers" &&
  adit PACKAGE --set updateUrl="$ADIT_UPDATE_URL" --set selectServerUrl="$ADIT_SELECT_SERVER_URL"
  kill "$ADIT_SERVE_PID"

Exit status: 0 ended by a signal, or listening in the background; 1 cannot start (one line says why); 2 usage.)help";

struct Options {
    std::string tree;
    uint16_t httpPort = 0;
    uint16_t gamePort = 0;
    uint16_t chatPort = 0;
    std::string gameHost;
    bool background = false;
};

/// `ready`, when not -1, is a pipe on which it tells the command that started it in the background that it listens.
void Serve(const Options& options, int ready = -1) {
    // Before any thread starts, so that all inherit the mask and the signals come to sigwait.
    sigset_t endings;
    sigemptyset(&endings);
    for (const int ending : {SIGINT, SIGTERM}) sigaddset(&endings, ending);
    // sigwait needs the signals blocked. Unblocked, they would end the process at once, without
    // the destructors that stop the servers.
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    // The chat server comes first because the game server tells its clients the chat port, which
    // is known only once it is bound.
    const FrameServer chat(options.chatPort, ChatServer());
    const FrameServer game(options.gamePort, GameServer(chat.Port()));
    const std::string ownHost = fmt::format("127.0.0.1:{}", game.Port());
    const ContentSite site{options.tree, options.gameHost.empty() ? ownHost : options.gameHost};
    // The handler refers to `site`, which is declared earlier and so outlives the web server that
    // calls it.
    const WebServer web(options.httpPort, [&](const auto& request, auto& response) { site.Answer(request, response); });

    fmt::print("ADIT_SERVE_PID={}\n", getpid());
    fmt::print("ADIT_HTTP_PORT={}\n", web.Port());
    fmt::print("ADIT_GAME_PORT={}\n", game.Port());
    fmt::print("ADIT_CHAT_PORT={}\n", chat.Port());
    fmt::print("ADIT_UPDATE_URL={}\n", web.Url());
    fmt::print("ADIT_SELECT_SERVER_URL={}{}\n", web.Url(), ContentSite::kSelectServerPath);
    // Reopening flushes the lines and lets go of the original output, so a shell's `$(...)` sees
    // its end although this process runs on.
    if (!std::freopen("/dev/null", "w", stdout)) throw adit::base::Error("cannot close the standard output");
    if (ready >= 0) {
        const char listening = 1;
        // Sent after the lines are flushed, so they are complete by the time the waiting command
        // returns.
        if (write(ready, &listening, 1) != 1) throw adit::base::Error("cannot report that it listens");
        close(ready);
    }

    int received = 0;
    sigwait(&endings, &received);
}

/// Starts the servers in a process of their own, away from the terminal, and returns once they listen, with the
/// status with which the servers ended when they could not. Before any thread starts, which a fork would not copy.
int ServeInBackground(const Options& options) {
    int ready[2];
    if (pipe(ready) != 0) throw adit::base::Error("cannot start in the background: {}", std::strerror(errno));
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t server = fork();
    if (server < 0) throw adit::base::Error("cannot start in the background: {}", std::strerror(errno));
    if (server == 0) {
        close(ready[0]);
        // A new session has no controlling terminal, so closing the terminal or pressing Ctrl-C
        // there does not reach the servers.
        setsid();
        if (!std::freopen("/dev/null", "r", stdin)) throw adit::base::Error("cannot close the standard input");
        Serve(options, ready[1]);
        return 0;
    }

    // With its own copy of the write end open, the parent would never see the end of the pipe if
    // the child died, and would wait forever.
    close(ready[1]);
    char byte = 0;
    ssize_t count = 0;
    do {
        count = read(ready[0], &byte, 1);
    } while (count < 0 && errno == EINTR);
    // One byte means that it listens. A count of 0 means that the child ended and its write end
    // closed with it.
    if (count == 1) return 0;

    // It ended before it listened, and said why on the standard error that it shares.
    int status = 0;
    while (waitpid(server, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that exits with 1 gives 1. One killed by a signal, or one that exits with 0 without
    // having reported, also gives 1, so this path never looks like success.
    return WIFEXITED(status) && WEXITSTATUS(status) != 0 ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) try {
    Options options;
    CLI::App command("Plays the game's servers on loopback, for development and tests.", "adit-serve");
    command.footer(kFooter);
    // A check returns its complaint, or an empty text when content, which is just what TreeProblem
    // gives. A bad tree is therefore a usage error, found before any server starts.
    command.add_option("TREE", options.tree, "The content tree that adit-pack server wrote")
        ->required()
        ->check(CLI::ExistingDirectory)
        ->check([](const std::string& tree) { return ContentSite::TreeProblem(tree); });
    command.add_option("--http-port", options.httpPort,
                       "The port for content and server selection; default: a free one");
    command.add_option("--game-port", options.gamePort, "The port of the game server; default: a free one");
    command.add_option("--chat-port", options.chatPort, "The port of the chat server; default: a free one");
    command.add_option("--game-host", options.gameHost,
                       "The game host that the server selection answers; default: the game server's address");
    command.add_flag("--background", options.background,
                     "Return once it listens, and serve on in a process of its own; status 1 when it cannot");
    try {
        command.parse(argc, argv);
    } catch (const CLI::ParseError& failure) {
        // Asking for help also arrives as a ParseError, but with exit code 0. The library's
        // various other codes all become 2.
        return command.exit(failure) == 0 ? 0 : 2;
    }
    if (options.background) return ServeInBackground(options);
    Serve(options);
    return 0;
} catch (const std::exception& failure) {
    std::fprintf(stderr, "adit-serve: %s\n", failure.what());
    return 1;
}
