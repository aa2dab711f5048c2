#pragma once

struct lua_State;

namespace google::protobuf {
class Message;
}

namespace adit::lua {

/// Fills the record from the table on top of the stack. A value that does not suit its field is an error.
void ReadRecord(lua_State* stack, google::protobuf::Message& record);

void PushRecord(lua_State* stack, const google::protobuf::Message& record);

}  // namespace adit::lua
