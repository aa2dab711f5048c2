#include "launch/retry_pause.h"

#include <gmock/gmock.h>

namespace adit::launch {
namespace {

using testing::AllOf;
using testing::Ge;
using testing::Le;

TEST(RetryPause, EachFailureDoublesThePauseUpToAMinuteSpreadByAFifth) {
    constexpr int kDevices = 200;
    std::vector<RetryPause> devices(kDevices);
    for (int failure = 0; failure < 12; ++failure) {
        const double least = std::min(std::ldexp(1.0, failure), 60.0);
        double shortest = 1e9, longest = 0;
        for (RetryPause& pause : devices) {
            pause.Failed();
            // However often it failed since the last try.
            pause.Failed();
            const double seconds = pause.Take();
            EXPECT_THAT(seconds, AllOf(Ge(least), Le(least * 1.5))) << failure;
            shortest = std::min(shortest, seconds);
            longest = std::max(longest, seconds);
        }
        // Devices that failed together come back spread over most of the range.
        EXPECT_LT(shortest, least * 1.1) << failure;
        EXPECT_GT(longest, least * 1.4) << failure;
    }
}

TEST(RetryPause, OnlyAFailureIsPausedForAndASuccessStartsAgainFromTheFirst) {
    RetryPause pause;
    EXPECT_EQ(pause.Take(), 0);
    for (int failure = 0; failure < 5; ++failure) {
        pause.Failed();
        EXPECT_GT(pause.Take(), 0);
        EXPECT_EQ(pause.Take(), 0) << "a pause is taken once";
    }

    // The short pauses between the tries that no one is asked about leave the sequence as it is.
    for (int i = 0; i < 10; ++i) EXPECT_THAT(pause.Shortest(), AllOf(Ge(1), Le(1.5)));
    pause.Failed();
    EXPECT_THAT(pause.Take(), AllOf(Ge(32), Le(48)));

    pause.Failed();
    pause.Succeeded();
    EXPECT_EQ(pause.Take(), 0);
    pause.Failed();
    EXPECT_THAT(pause.Take(), AllOf(Ge(1), Le(1.5)));
}

}  // namespace
}  // namespace adit::launch
