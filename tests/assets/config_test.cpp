/*
 * Checks how configuration tables are chosen, loaded and decoded. The Config tests pack a few JSON
 * tables into a game and ask the ConfigScheduler singleton for rows, relaunching where a new
 * variant or a fresh table has to take effect. The Thrift tests need no game: they hand
 * ThriftSerialize byte strings built by hand, to be read or refused.
 */
#include <gmock/gmock.h>

#include "assets/asset_scheduler.h"
#include "assets/config/config_scheduler.h"
#include "assets/config/config_tables_types.h"
#include "support/packing.h"

namespace adit::assets {
namespace {

using namespace std::string_literals;
using test::Packed;
using test::TestAssets;
using testing::ElementsAre;
using testing::HasSubstr;

// Translate exists under main and under VN, so the text of "hi" tells which variant is in force.
// BrokenConfig holds a field type with no field id after it, so decoding ends inside a header.
const test::Sources kVariants = {
    {"config/main/Translate.json", R"([{"id": "hi", "transEn": "Hello", "transDe": "Hallo"}])"},
    {"config/VN/Translate.json", R"([{"id": "hi", "transEn": "Xin chào"}])"},
    {"config/GroundItem.json", R"([{"id": "rock", "size": [1, 2], "hp": 2.5, "deathtrigger": ["a"]}])"},
    {"config/main/SkillBase.json", R"([{"id": 7, "priority": -3, "moveCancel": true}])"},
    {"config/main/BrokenConfig.bytes", "\x0D"},
};

ConfigScheduler& Config() {
    return ConfigScheduler::Instance();
}

TEST(Config, APreparedVariantMakesTheLaunchRunAgainAndIsThenTheCurrentOne) {
    TestAssets game(Packed(kVariants, {.build = engine::BuildKind::Release}));
    EXPECT_EQ(Config().GetLanguage("hi"), "Hello");
    EXPECT_FALSE(AssetScheduler::Instance().AssetsDirty);

    Config().SwitchConfigVariant("VN");
    // The comparison ignores case and looks at the prepared variant, so "main" counts as a change
    // although it is still in use.
    EXPECT_FALSE(Config().NeedSwitchConfigVariant("Vn"));
    EXPECT_TRUE(Config().NeedSwitchConfigVariant("main"));
    Config().LaunchEnd();
    EXPECT_TRUE(AssetScheduler::Instance().AssetsDirty);

    game.Relaunch();
    EXPECT_EQ(Config().ConfigVariant(), "vn");
    EXPECT_EQ(Config().GetLanguage("hi"), "Xin chào");
    EXPECT_FALSE(AssetScheduler::Instance().AssetsDirty);

    Config().SwitchConfigVariant("none");
    game.Relaunch();
    EXPECT_EQ(Config().GetLanguage("hi"), "#<hi>");
    EXPECT_THAT(
        game.TakeErrors(),
        ElementsAre(
            HasSubstr("未知的资源"),
            " >>>> ConfigScheduler: [ConfigBundle](bundles/lua/config) 加载失败 (the config bundle cannot be loaded)",
            " >>>> ConfigScheduler: BytesConfig [Translate](assets/documents/translateconfig.bytes) 加载失败 (the "
            "config table cannot be loaded)",
            "表里没有这个KEY:[hi] (the table has no such key)"));
}

// Without the Release option of the test above, a prepared variant has no effect, even after a
// relaunch.
TEST(Config, ALockedVariantIgnoresWhatIsPrepared) {
    TestAssets game(Packed(kVariants));
    Config().SwitchConfigVariant("vn");
    EXPECT_FALSE(Config().ConfigDirty());
    game.Relaunch();
    EXPECT_EQ(Config().ConfigVariant(), "main");
}

TEST(Config, ATableIsReadOncePerLaunchAndADamagedOneNeverKept) {
    TestAssets game(Packed(kVariants));
    const auto items = Config().RequestConfigByte<GroundItemConfigMap>("GroundItem");
    EXPECT_EQ(
        ThriftSerialize::ToString(*items),
        "GroundItemConfigMap(ConfigMap: {rock: GroundItemConfig(Id: rock, Size: [1, 2], Hp: 2.5, Deathtrigger: [a])})");
    EXPECT_EQ(ThriftSerialize::ToString(
                  Config().RequestConfigByte<SkillBaseConfigTable>("SkillBase")->skillBaseConfigMap.at(7)),
              "SkillBaseConfig(Id: 7, Priority: -3, MoveCancel: True)");
    EXPECT_EQ(Config().RequestConfigByte<GroundItemConfigMap>("GroundItem"), items);
    EXPECT_FALSE(Config().RequestConfigByte<TranslateConfigMap>("GroundItem"));
    game.Relaunch();
    // The rows are the same as before, so this compares identity: the relaunch led to a new table
    // object.
    EXPECT_NE(Config().RequestConfigByte<GroundItemConfigMap>("GroundItem"), items);

    // The second attempt logs the error again, so a failed load is not remembered.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(Config().RequestConfigByte<TranslateConfigMap>("Broken"));
        EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("brokenconfig.bytes")));
    }
}

// Four length bytes, high byte first, then the text. Just the lowest one is filled in, which
// limits a text to 255 bytes.
std::string Text(const std::string& text) {
    return "\0\0\0"s + static_cast<char>(text.size()) + text;
}

std::string TextField(char id, const std::string& text) {
    return "\x0B\0"s + id + Text(text);
}

TEST(Thrift, ForeignFieldsAreSkippedAndARepeatedKeyKeepsOnlyItsLastRow) {
    const std::string mapOf = "\x0D\0\x01\x0B\x0C\0\0\0"s;
    const std::string first = Text("k") + TextField(3, "old") + '\0';
    // Field 9 and the number under id 4 are passed over. The row replaces the first "k" as a
    // whole, so "old" from field 3 is gone and the count written back falls from 2 to 1.
    const std::string last = Text("k") + TextField(9, "unknown") + "\x08\0\x04\0\0\0\x07"s + TextField(2, "new") + '\0';
    TranslateConfigMap table;
    ThriftSerialize::DeSerializeBinary(&table, mapOf + '\2' + first + last + '\0');
    EXPECT_EQ(ThriftSerialize::SerializeBinary(&table), mapOf + '\1' + Text("k") + TextField(2, "new") + "\0\0"s);

    TranslateConfigMap copy;
    ThriftSerialize::DeSerialize(&copy, ThriftSerialize::Serialize(&table));
    EXPECT_TRUE(copy == table);
}

TEST(Thrift, HostileBytesAreAnErrorBeforeAnythingLargeIsAllocated) {
    std::string nested;
    for (int depth = 0; depth < 100'000; ++depth) nested += "\x0C\0\x63"s;
    // The second size claims 2,147,483,647 bytes and the third 16,777,216 elements, with nothing
    // behind them. The fourth count reads as -1, and the last opens 100,000 nested structs under
    // an id that has to be skipped.
    const std::pair<std::string, const char*> cases[] = {
        {"", "No more data"},
        {"\x0B\0\x01\x7F\xFF\xFF\xFF"s, "size limit"},
        {"\x0F\0\x0A\x0B\x01\0\0\0"s, "size limit"},
        {"\x0F\0\x05\x08\xFF\xFF\xFF\xFF"s, "Negative size"},
        {nested, "depth limit"},
    };
    for (const auto& hostile : cases) {
        GroundItemConfig item;
        EXPECT_THAT(test::FailureOf([&] { ThriftSerialize::DeSerializeBinary(&item, hostile.first); }),
                    HasSubstr(hostile.second));
    }
}

}  // namespace
}  // namespace adit::assets
