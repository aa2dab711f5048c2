/*
 * Writes frames onto a byte string and cuts received bytes back into frames, with the unread ones
 * lying between m_Start and m_End.
 */
#include "net/frame.h"

#include <cstring>

#include "base/error.h"

namespace adit::net {

void AppendFrame(base::Bytes& stream, uint16_t id, base::BytesView body) {
    base::AppendLittleEndian(stream, id);
    base::AppendLittleEndian(stream, static_cast<uint32_t>(body.size()));
    stream += body;
}

std::span<char> FrameReader::Space() {
    // Leftover bytes move to the front, so a frame of the largest size still finds room behind
    // them.
    if (m_Start > 0) {
        m_End -= m_Start;
        std::memmove(m_Buffer.get(), m_Buffer.get() + m_Start, m_End);
        m_Start = 0;
    }
    return {m_Buffer.get() + m_End, kMaxFrameSize - m_End};
}

std::optional<Frame> FrameReader::Next() {
    const size_t available = m_End - m_Start;
    if (available < kFrameHeaderSize) return std::nullopt;

    const char* header = m_Buffer.get() + m_Start;
    const auto size = base::ReadLittleEndian<uint32_t>(header + sizeof(uint16_t));
    // Checked before waiting for the body: a longer frame could never fit in the buffer, so it
    // would stay incomplete forever.
    if (size > kMaxBodySize) throw base::Error("A frame announces {} bytes; the limit is {}", size, kMaxBodySize);
    if (available < kFrameHeaderSize + size) return std::nullopt;

    m_Start += kFrameHeaderSize + size;
    return Frame{base::ReadLittleEndian<uint16_t>(header), {header + kFrameHeaderSize, size}};
}

}  // namespace adit::net
