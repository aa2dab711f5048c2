/*
 * Checks the text form of an InstallList, which holds a manifest, file moves, and removed and kept
 * names. The text is one line of JSON followed by its SHA-1 in hex, and Parse returns nothing when
 * the two disagree or the JSON has the wrong shape. One test writes and rereads a list through
 * ToText, the other feeds in JSON made by hand, sealed by Summary with a matching check.
 */
#include "assets/update/install_list.h"

#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "base/digest.h"
#include "base/text.h"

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
    // One changed bit is enough to be refused, and so is the loss of the final newline alone in
    // the last case below.
    flipped[text.size() / 3] ^= 1;
    for (const std::string& damaged : {text.substr(0, text.size() / 2), flipped, text.substr(0, text.size() - 1)})
        EXPECT_EQ(InstallList::Parse(damaged), std::nullopt) << damaged;

    // No reader could read it back.
    InstallList unreadable = list;
    // The byte FF cannot occur in UTF-8, so writing fails at once instead of producing a text that
    // is lost later.
    unreadable.kept.push_back("a\xff");
    EXPECT_THROW(unreadable.ToText(), std::exception);
}

// What a list says, in one line; nothing when it is refused.
std::string Summary(const std::string& json) {
    // The check is computed from the JSON as given, so a "refused" comes from what the JSON says
    // and not from a failed checksum.
    const std::string check = base::ToHex(base::Digest(base::Digest::Kind::Sha1).Add(json).Finish());
    const std::optional<InstallList> list = InstallList::Parse(json + '\n' + check + '\n');
    if (!list) return "refused";
    std::string summary = list->manifest + " |";
    for (const InstallList::Move& move : list->moves)
        summary +=
            " " + move.from + ">" + move.to + (move.bundle ? ":" + move.bundle->Path + "#" + move.bundle->Hash : "");
    return summary + " | " + fmt::format("{}", fmt::join(list->removed, ",")) + " | " +
           fmt::format("{}", fmt::join(list->kept, ","));
}

TEST(InstallList, ReadsTheListsOfEarlierBuildsAndRefusesOneThatItCannotRead) {
    // A move is an array: two names are source and target, and two more add the path and hash of a
    // bundle. In the second row ["a","b",3] therefore has no bundle, and the fifth name "g" is
    // ignored. Unknown members are skipped and the last of two equal ones counts, but each of the
    // four members must be present with the right type.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"manifest":"m","moves":[["a","b","c","d"],["e","f"]],"removed":["r"],"kept":[]})",
         "m | a>b:c#d e>f | r | "},
        // Its members in another order, one more, and a move with a name too many or too few for a bundle.
        {R"({"kept":["k"],"removed":[],"x":{"y":[1]},"moves":[["a","b",3],["c","d","e","f","g"]],"manifest":"m"})",
         "m | a>b c>d:e#f |  | k"},
        {R"({"manifest":"m","manifest":"n","moves":[],"removed":[],"kept":[]})", "n | |  | "},
        {R"({"manifest":"m","moves":[],"removed":[]})", "refused"},
        {R"({"manifest":"m","moves":[["a"]],"removed":[],"kept":[]})", "refused"},
        {R"({"manifest":"m","moves":[{"from":"a"}],"removed":[],"kept":[]})", "refused"},
        {R"({"manifest":null,"moves":[],"removed":[],"kept":[]})", "refused"},
        {R"({"manifest":"m","moves":[],"removed":[1],"kept":[]})", "refused"},
        {R"([])", "refused"},
    };
    for (const auto& [json, expected] : cases) EXPECT_EQ(Summary(json), expected) << json;
}

}  // namespace
}  // namespace adit::assets
