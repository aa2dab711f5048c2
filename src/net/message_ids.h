#pragma once

#include <cstdint>

namespace adit::net {

// The few ids that the host itself knows. All of them are in schema/message_ids.proto.

// A session's notices to itself. They never travel.
constexpr uint16_t C2C_Connect = 1;
constexpr uint16_t C2C_Disconnect = 2;
constexpr uint16_t C2C_HttpData = 3;

/// Only the bodies of received ids above this one are enciphered.
constexpr uint16_t C2S_Min = 50;

/// Its body is the key of the cipher.
constexpr uint16_t S2C_Code = 51;

constexpr uint16_t C2S_HeartBeat = 108;
constexpr uint16_t S2C_HeartBeat = 109;
constexpr uint16_t KeepAliveRequest = 4402;
constexpr uint16_t KeepAliveResponse = 4403;

}  // namespace adit::net
