#include "base/gzip.h"

#include <climits>
#include <memory>

#define ZLIB_CONST
#include <zlib.h>

#include "base/error.h"

namespace adit::base {
namespace {

constexpr int kGzipWindowBits = MAX_WBITS + 16;

z_stream Reading(BytesView bytes) {
    if (bytes.size() > INT_MAX) throw Error("too many bytes for gzip");
    z_stream stream{};
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    return stream;
}

}  // namespace

Bytes Gzip(BytesView bytes) {
    z_stream stream = Reading(bytes);
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error("gzip cannot start");
    const std::unique_ptr<z_stream, decltype(&deflateEnd)> owner(&stream, deflateEnd);

    Bytes packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw Error("gzip failed");
    packed.resize(stream.total_out);
    return packed;
}

Bytes Gunzip(BytesView packed, size_t limit) {
    z_stream stream = Reading(packed);
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) throw Error("gzip cannot start");
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> owner(&stream, inflateEnd);

    Bytes bytes;
    for (;;) {
        char piece[16 * 1024];
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            throw Error("the gzip data is damaged: {}", stream.msg ? stream.msg : "it ends too early");
        const size_t count = sizeof piece - stream.avail_out;
        if (count > limit - bytes.size()) throw Error("the gzip data holds more than {} bytes", limit);
        bytes.append(piece, count);
        if (status != Z_STREAM_END) continue;
        if (stream.avail_in == 0) return bytes;
        inflateReset(&stream);
    }
}

}  // namespace adit::base
