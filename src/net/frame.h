#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "base/bytes.h"

namespace adit::net {

// A frame is a message id of 16 bits and a body length of 32, both little-endian, and then the body.
constexpr size_t kFrameHeaderSize = 6;
constexpr size_t kMaxFrameSize = 524'288;
constexpr size_t kMaxBodySize = kMaxFrameSize - kFrameHeaderSize;

/// A message as it came: its id, and its body in the reader's buffer.
struct Frame {
    uint16_t id;
    base::BytesView body;
};

void AppendFrame(base::Bytes& stream, uint16_t id, base::BytesView body);

/// Cuts a byte stream into frames, inside one buffer that holds the largest frame. Fill Space(), tell Received(), and
/// take Next() until it has no more.
class FrameReader {
public:
    /// Where the next bytes go. It ends the life of the frames given out so far.
    std::span<char> Space();
    void Received(size_t count) { m_End += count; }

    /// Nothing while the next frame is incomplete. A header that announces more than kMaxBodySize is an error.
    std::optional<Frame> Next();

private:
    std::unique_ptr<char[]> m_Buffer = std::make_unique_for_overwrite<char[]>(kMaxFrameSize);
    size_t m_Start = 0;
    size_t m_End = 0;
};

}  // namespace adit::net
