#include "assets/update/install_list.h"

#include <gmock/gmock.h>

namespace adit::assets {
namespace {

TEST(InstallList, ReadsBackWhatItWroteAndRefusesATextThatFailsItsCheck) {
    const InstallList list{
        // Whatever a name or the manifest holds is read back as it was.
        .manifest = std::string(R"({"Version": {"Value": "1.0.1 \"矿\" \\"}})") + "\n\x01\x7f",
        .moves = {{.from = "tmp/cache/a", .to = "files/cache/a", .bundle = BundleManifest{.Path = "a", .Hash = "h"}}},
        .removed = {"p"},
        .kept = {"a", "矿/\"q\"\\\t"}};
    const std::string text = list.ToText();
    const std::optional<InstallList> read = InstallList::Parse(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->manifest, list.manifest);
    ASSERT_EQ(read->moves.size(), 1u);
    EXPECT_EQ(read->moves[0].from, "tmp/cache/a");
    EXPECT_EQ(read->moves[0].to, "files/cache/a");
    EXPECT_EQ(read->moves[0].bundle->Hash, "h");
    EXPECT_EQ(read->removed, list.removed);
    EXPECT_EQ(read->kept, list.kept);

    std::string flipped = text;
    flipped[text.size() / 3] ^= 1;
    for (const std::string& damaged : {text.substr(0, text.size() / 2), flipped, text.substr(0, text.size() - 1)})
        EXPECT_EQ(InstallList::Parse(damaged), std::nullopt) << damaged;

    // No reader could read it back.
    InstallList unreadable = list;
    unreadable.kept.push_back("a\xff");
    EXPECT_THROW(unreadable.ToText(), std::exception);
}

}  // namespace
}  // namespace adit::assets
