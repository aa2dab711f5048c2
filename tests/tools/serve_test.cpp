#include <gmock/gmock.h>

#include "support/process.h"

namespace adit::serve {
namespace {

// In the background it returns once it listens, and a second one on the same port fails at once, saying why.
TEST(Serve, AShellScriptCanStartItFindItsPortsAndEndIt) {
    const test::TempFolder tree;
    tree.Write("1.21.0/Android/version", "1.2.3");
    test::Process shell({"sh", "-c", R"sh(
        servers=$("$0" "$1" --background) && eval "$servers" || exit
        trap 'kill $ADIT_SERVE_PID' EXIT
        curl -sS --noproxy '*' -w '\n' "${ADIT_UPDATE_URL}1.21.0/Android/version" "${ADIT_SELECT_SERVER_URL}1.21.0"
        again=$("$0" "$1" --http-port "$ADIT_HTTP_PORT" --background) || echo "status $? [$again]"
        timeout 10 "$0" "$1" --http-port "$ADIT_HTTP_PORT" || echo "status $?")sh",
                         test::ProgramPath("adit-serve"), tree.Path()});
    EXPECT_EQ(shell.Wait(), 0);
    EXPECT_THAT(shell.Output(), testing::MatchesRegex("1.2.3\n[^#]+#http://127.0.0.1:[0-9]+/analytics\n"
                                                      "adit-serve: cannot listen on [^\n]*\nstatus 1 \\[\\]\n"
                                                      "adit-serve: cannot listen on [^\n]*\nstatus 1\n"));
}

// A source folder, or a tree of another client's version, would only answer the game's every request with 404.
TEST(Serve, AFolderThatHoldsNoPublishedTreeIsRefused) {
    const test::TempFolder folder;
    folder.Write("source/settings.json", "{}");
    folder.Write("source/version.txt", "1.0.0");
    folder.Write("older/1.20.0/Android/version", "1.0.0");
    for (const char* tree : {"source", "older"}) {
        test::Process serve({test::ProgramPath("adit-serve"), folder / tree, "--background"});
        EXPECT_EQ(serve.Wait(), 2) << tree;
        EXPECT_THAT(serve.Output(),
                    testing::HasSubstr((folder / tree).string() +
                                       " holds no published tree, which has "
                                       "1.21.0/Android/version; `adit-pack server SOURCE OUT` writes one"));
    }
}

}  // namespace
}  // namespace adit::serve
