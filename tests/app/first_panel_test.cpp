#include <gmock/gmock.h>

#include "base/file.h"
#include "engine/render/bitmap.h"
#include "support/pictures.h"
#include "support/process.h"

// The scripting guide's first panel, run from the guide itself as a new user would run it.
namespace adit::app {
namespace {

namespace fs = std::filesystem;
using engine::Pixel;

/// The pixels, in screen points from the top left, that lie in the box and pass the test.
int CountIn(const engine::Bitmap& screen, int left, int top, int right, int bottom, bool (*passes)(Pixel)) {
    int count = 0;
    for (int x = left; x < right; ++x)
        for (int y = top; y < bottom; ++y) count += passes(screen.At(x, screen.Height() - 1 - y));
    return count;
}

TEST(FirstPanel, TheGuidesCardHangsBelowTheTopAndShowsWhatItsUpdateWrote) {
    const test::TempFolder folder;
    const fs::path picture = folder / "hello.png";
    const fs::path build = fs::path(test::ProgramPath("adit")).parent_path().parent_path();
    test::Process guide(
        {"bash", ADIT_SOURCE_FOLDER "/tests/first_game", ADIT_SOURCE_FOLDER, build, "--guide", picture});
    ASSERT_EQ(guide.Wait(240), 0) << guide.Output();

    // The screen is 540 by 960, and the card 400 by 160, 120 below the top: its position of -120 went down.
    const engine::Bitmap screen = engine::Bitmap::FromPng(base::ReadFile(picture));
    ASSERT_EQ(screen.Width(), 540);
    ASSERT_EQ(screen.Height(), 960);
    const auto card = [](Pixel pixel) { return pixel == Pixel{0x3d, 0x33, 0x48, 255}; };
    const auto black = [](Pixel pixel) { return pixel == test::kBlack; };
    EXPECT_EQ(CountIn(screen, 70, 120, 90, 280, card), 20 * 160);
    EXPECT_EQ(CountIn(screen, 70, 120, 470, 140, card), 400 * 20);
    EXPECT_EQ(CountIn(screen, 0, 0, 540, 120, black), 540 * 120);
    EXPECT_EQ(CountIn(screen, 0, 280, 540, 960, black), 540 * 680);

    // The title is white in its strip, and the clock, which only the update function writes, orange in its own.
    const auto white = [](Pixel pixel) { return pixel.r > 240 && pixel.g > 240 && pixel.b > 240; };
    const auto orange = [](Pixel pixel) { return pixel.r > 240 && pixel.g > 170 && pixel.g < 220 && pixel.b < 120; };
    EXPECT_GT(CountIn(screen, 90, 140, 450, 190, white), 100);
    EXPECT_GT(CountIn(screen, 90, 220, 450, 260, orange), 100);
    EXPECT_EQ(CountIn(screen, 90, 140, 450, 190, orange) + CountIn(screen, 90, 220, 450, 260, white), 0);
}

}  // namespace
}  // namespace adit::app
