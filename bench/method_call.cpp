#include "benchmarks.h"
#include "support/test_game.h"

namespace adit::bench {

Rows MethodCall() {
    constexpr int kCalls = 1'000'000;
    test::TestGame game;
    game.Run(fmt::format(R"(
        function subject() local host = host for i = 1, {0} do host:MathAnd(i, 7) end end
        function baseline() for i = 1, {0} do os.difftime(i, 7) end end)",
                         kCalls));
    const auto [subject, baseline] = Race(
        15, [&] { game.Run("subject()"); }, [&] { game.Run("baseline()"); });
    return {{"method call from Lua / os.difftime", "ns", subject * 1e9 / kCalls, baseline * 1e9 / kCalls, 1.5}};
}

}  // namespace adit::bench
