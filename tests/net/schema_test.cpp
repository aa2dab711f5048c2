/*
 * Pins the generated message schema. The compiler checks that the ids of message_ids.h equal the
 * schema's enumerators, and the tests count what the descriptor set holds and compare serialized
 * records byte for byte.
 */
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include "base/file.h"
#include "net/message_ids.h"
#include "net/schema/message_ids.pb.h"
#include "net/schema/player.pb.h"
#include "net/schema/proto_holder.h"
#include "support/schema_file.h"

namespace adit::net {
namespace {

// Unary plus turns an enumerator into a plain integer, so two enumeration types are not compared
// with each other.
static_assert(C2C_Connect == +Proto::C2C_Connect && C2C_Disconnect == +Proto::C2C_Disconnect &&
              C2C_HttpData == +Proto::C2C_HttpData && C2S_Min == +Proto::C2S_Min && S2C_Code == +Proto::S2C_Code &&
              C2S_HeartBeat == +Proto::C2S_HeartBeat && S2C_HeartBeat == +Proto::S2C_HeartBeat &&
              KeepAliveRequest == +Proto::KeepAliveRequest && KeepAliveResponse == +Proto::KeepAliveResponse);
static_assert(std::is_empty_v<Proto::ProtoHolder>);

TEST(Schema, TheDescriptorSetHoldsEveryIdAndRecord) {
    google::protobuf::FileDescriptorSet set;
    ASSERT_TRUE(set.ParseFromString(base::ReadFile(test::SchemaFile())));

    std::map<std::string, int> counts;
    for (const auto& file : set.file()) {
        for (const auto& enumeration : file.enum_type()) counts[enumeration.name()] += enumeration.value_size();
        for (const auto& record : file.message_type()) {
            ++counts["records"];
            for (const auto& field : record.field()) ++counts[field.Label_Name(field.label())];
        }
    }
    // The whole map is compared, so one more top-level enumeration or another label fails just as
    // a wrong count does.
    EXPECT_EQ(counts, (std::map<std::string, int>{
                          {"MsgID", 1079}, {"records", 126}, {"LABEL_OPTIONAL", 480}, {"LABEL_REPEATED", 86}}));
}

TEST(Schema, ListsAreNotPackedAndUnknownFieldsAreKept) {
    Proto::SpecialSkill skill;
    skill.add_id(5);
    skill.add_id(6);
    // Every element carries its own tag, 08 for field 1 as a varint. A packed list would read
    // 0a020506.
    EXPECT_EQ(base::ToHex(skill.SerializeAsString()), "08050806");

    // 0x70 is 14 << 3 with wire type 0, so the two bytes are field 14 with the value 1.
    const std::string tag14 = "\x70\x01";
    Proto::HeroData hero;
    ASSERT_TRUE(hero.ParseFromString(tag14));
    EXPECT_EQ(hero.unknown_fields().field_count(), 1);
    EXPECT_EQ(hero.SerializeAsString(), tag14);
}

}  // namespace
}  // namespace adit::net
