/*
 * Drives the pb module from Lua: a fixture opens the module in a VM and loads a schema file plus a
 * small schema written here as text, and the tests then encode and decode records through it. Most
 * checks are Lua asserts inside the scripts, so a wrong value surfaces as an error out of
 * DoString. The last test turns this round and expects each script to fail with a given piece of
 * text.
 */
#include "lua/pb/pb.h"

#include <gmock/gmock.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/text_format.h>

#include "lua/vm.h"
#include "support/schema_file.h"
#include "support/test_engine.h"

namespace adit::lua {
namespace {

using testing::HasSubstr;

// What the game's own schema has none of. The file that imports comes first.
constexpr const char* kOtherSchema = R"pb(
    file {
      name: "node.proto"
      dependency: "side.proto"
      message_type {
        name: "Node"
        field { name: "next" number: 1 label: LABEL_OPTIONAL type_name: "Node" }
        field { name: "side" number: 2 label: LABEL_OPTIONAL type_name: "Side" default_value: "Right" }
        field { name: "wide" number: 3 label: LABEL_OPTIONAL type: TYPE_UINT64 }
        field { name: "scores" number: 4 label: LABEL_REPEATED type_name: "ScoresEntry" }
        field { name: "yes" number: 5 label: LABEL_OPTIONAL type: TYPE_BOOL oneof_index: 0 }
        field { name: "raw" number: 6 label: LABEL_OPTIONAL type: TYPE_BYTES oneof_index: 0 }
        oneof_decl { name: "choice" }
        nested_type {
          name: "ScoresEntry"
          options { map_entry: true }
          field { name: "key" number: 1 label: LABEL_OPTIONAL type: TYPE_STRING }
          field { name: "value" number: 2 label: LABEL_OPTIONAL type: TYPE_SINT32 }
        }
      }
      message_type {
        name: "Strict"
        field { name: "must" number: 1 label: LABEL_REQUIRED type: TYPE_INT32 }
      }
    }
    file {
      name: "side.proto"
      enum_type {
        name: "Side"
        value { name: "Left" number: 1 }
        value { name: "Right" number: 2 }
      }
    })pb";

// Turns a schema in protobuf's text format into the serialized bytes that pb.load takes.
// EXPECT_TRUE marks the test as failed on text that doesn't parse but still returns; ASSERT_TRUE
// can't be used in a function that returns a value.
std::string DescriptorSet(const char* text) {
    google::protobuf::FileDescriptorSet set;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &set));
    return set.SerializeAsString();
}

// GoogleTest builds a new fixture for each test, so globals set by one test's script don't reach
// another.
struct Pb : testing::Test {
    Pb() {
        vm.OpenModule(kPb);
        vm.Globals().Set("path", test::SchemaFile());
        vm.Globals().Set("other", DescriptorSet(kOtherSchema));
        // Its one file imports a file that the set lacks. It is only stored here, for the failure
        // table to load.
        vm.Globals().Set("orphan", DescriptorSet(R"(file { name: "a.proto" dependency: "missing.proto" })"));
        // The schema file is loaded a second time after the other set, so repeating a load must
        // succeed too.
        vm.DoString(R"(
            pb = require "pb"
            assert(pb.loadfile(path) and pb.load(other) and pb.loadfile(path))
            function again(type, record) return pb.decode(type, pb.encode(type, record)) end)");
    }

    // Declared before the VM, so it is constructed first and destroyed last. Both exist before the
    // constructor's body uses the VM.
    test::TestEngine engine;
    Vm vm{{}};
};

TEST_F(Pb, RecordsTravelInTheWireFormat) {
    // In the first bytes, 8 is field 1 as a varint and 16 is field 2; 300 splits into its low
    // seven bits, 44 plus the continuation bit 128, giving 172, then 300 >> 7 = 2. A key without a
    // field, such as note, adds no bytes. In the decoded string, 120 is the key of field 15, which
    // must not disturb count. An absent record reads as nil, while absent scalars and lists read
    // as zero, an empty string and an empty table.
    vm.DoString(R"(
        assert(pb.encode("Proto.LootItem", { id = 3, count = 300, note = "no field" }) == "\8\3\16\172\2")
        assert(pb.decode(".Proto.LootItem", "\16\2\120\1").count == 2)

        local hero = again("Proto.HeroData", {
          equip_datas_no_my_server = {
            { id = 4294967295, count = -1 },
            { equip_data = { additional_attribute_value = { "a\0b", "矿" } } },
          },
        })
        local first, second = unpack(hero.equip_datas_no_my_server)
        assert(first.id == 4294967295 and first.count == -1 and first.equip_data == nil)
        assert(table.concat(second.equip_data.additional_attribute_value, "|") == "a\0b|矿")

        local status = pb.decode("Proto.Status", "")
        assert(status.id == 0 and status.name == "" and #status.moneys == 0)
        assert(again("Proto.Order", { price = 0.1 }).price == 0.1)
        assert(again("Proto.QZMutiplayCtrData", { angle = 1.5 }).angle == 1.5)
        assert(again("Proto.QZMutiplayCtrData", { angle = -1/0 }).angle == -1/0))");
}

TEST_F(Pb, WideIntegersLoseNothing) {
    // A double holds each whole number only up to 2^53, so 9007199254740993, which is 2^53 + 1,
    // must come back as a string. Lua's == never equates a string with a number, so the loop
    // checks the form as well as the value. The form follows the size, not what was sent: "12"
    // returns as the number 12.
    vm.DoString(R"(
        local sent = { 2^53, -2^53, "9007199254740993", "9223372036854775807", "-9223372036854775808" }
        local got = again("Proto.Status", { moneys = sent }).moneys
        for i = 1, #sent do assert(got[i] == sent[i], i) end
        assert(again("Proto.StatusUpdate64", { value = "12" }).value == 12)
        assert(again("Node", { wide = "18446744073709551615" }).wide == "18446744073709551615"))");
}

TEST_F(Pb, EnumerationsMapsAndChoicesHaveTheirForms) {
    // The outer node sets no side and gets the schema's default, Right = 2, while the inner one
    // gives Left = 1. Setting yes to false still selects it in the oneof, so it reads false and
    // not nil, and its sibling raw reads nil.
    vm.DoString(R"(
        assert(pb.enum("Proto.MsgID", "S2C_Code") == 51 and pb.enum("Proto.MsgID", 4402) == "KeepAliveRequest")
        assert(pb.enum("Side", "Up") == nil and pb.enum("Side", 1.5) == nil and pb.enum("Side", 1e300) == nil)

        local node = again("Node", { next = { side = "Left" }, scores = { ada = -3, bob = 4 }, yes = false })
        assert(node.side == 2 and node.next.side == 1 and node.next.next == nil)
        assert(node.scores.ada == -3 and node.scores.bob == 4)
        assert(node.yes == false and node.raw == nil))");
}

TEST_F(Pb, EveryFailureIsALuaErrorThatNamesIt) {
    // Several rows sit just past a limit: 2^31 is one more than the largest int32, 2^63 one more
    // than the largest int64, and 1e39 exceeds what a float holds. The byte 8 alone is a key with
    // no value after it. The table that contains itself must end at the nesting limit, and an
    // error raised by the script's own __index must come through with its text.
    const std::pair<const char*, const char*> rows[] = {
        {"pb.encode('Proto.Nothing', {})", "pb.encode: there is no record type Proto.Nothing"},
        {"pb.enum('Proto.Nothing', 1)", "there is no enumeration Proto.Nothing"},
        {"pb.decode('Proto.LootItem', '\\8')", "malformed bytes for Proto.LootItem"},
        {"pb.decode('Proto.LootItem')", "argument 2 must be a string"},
        {"pb.encode('Proto.LootItem', 3)", "argument 2 must be a table"},
        {"pb.encode('Proto.LootItem', { id = '3' })", "Proto.LootItem.id: expected a number, not a string"},
        {"pb.encode('Proto.LootItem', { id = 2^31 })", "Proto.LootItem.id: 2147483648 is no int32"},
        {"pb.encode('Proto.LootItem', { id = 1.5 })", "Proto.LootItem.id"},
        {"pb.encode('Proto.LootItem', { id = 0/0 })", "Proto.LootItem.id"},
        {"pb.encode('Proto.Status', { id = -1 })", "Proto.Status.id"},
        {"pb.encode('Proto.Status', { name = 1 })", "Proto.Status.name"},
        {"pb.encode('Proto.QZMutiplayCtrData', { angle = 1e39 })", "Proto.QZMutiplayCtrData.angle: 1e+39 is too"},
        {"pb.encode('Proto.Status', { moneys = 1 })", "Proto.Status.moneys: expected a table"},
        {"pb.encode('Proto.Status', { moneys = { 2^63 } })", "Proto.Status.moneys"},
        {"pb.encode('Proto.Status', { moneys = { '9223372036854775808' } })", "Proto.Status.moneys"},
        {"pb.encode('Node', { side = 'Up' })", "Side has no value Up"},
        {"local t = {} t.next = t pb.encode('Node', t)", "Node is nested more than"},
        {"pb.encode('Node', setmetatable({}, { __index = function() error('own failure') end }))", "own failure"},
        {"pb.encode('Strict', {})", "Strict lacks must"},
        {"pb.decode('Strict', '')", "Strict lacks must"},
        {"pb.load('garbage')", "not a descriptor set"},
        {"pb.load(orphan)", "missing.proto"},
        {"pb.loadfile('/nowhere.pb')", "/nowhere.pb"},
    };
    // The rows share one VM, so a failure must leave the module usable for the next row. Only a
    // part of the message is matched; where that is just a field's path, the rest of the wording
    // is free.
    for (const auto& row : rows) EXPECT_THAT(test::FailureOf([&] { vm.DoString(row.first); }), HasSubstr(row.second));
}

}  // namespace
}  // namespace adit::lua
