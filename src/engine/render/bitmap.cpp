/*
 * Holds a picture as rows of pixels and converts it from and to PNG with SDL. The top row is
 * stored first while callers count y from the bottom, so IndexOf flips the rows for At and Set.
 * The PNG code copies rows in their stored order and needs no flip. Sizes are checked before
 * memory is allocated for them.
 */
#include "engine/render/bitmap.h"

#include <cstring>
#include <memory>

#include <SDL_image.h>

#include "base/error.h"

namespace adit::engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The length is given because the text contains zero bytes, at which it would otherwise end.
constexpr base::BytesView kPngStart("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

int64_t ReadBigEndian(base::BytesView bytes) {
    int64_t value = 0;
    // A plain char may be negative, and its sign would fill the higher bits; hence the cast. The
    // bytes 0, 0, 1, 2 give 258.
    for (const char byte : bytes) value = value << 8 | static_cast<uint8_t>(byte);
    return value;
}

// SDL calls this from C code, which no exception may cross. Returning `count` reports that
// everything was written.
size_t AppendToBytes(SDL_RWops* stream, const void* data, size_t size, size_t count) noexcept {
    static_cast<base::Bytes*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}

}  // namespace

void Bitmap::CheckSize(int64_t width, int64_t height) {
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        throw base::Error("a picture cannot be {} by {} pixels", width, height);
}

Bitmap::Bitmap(int width, int height, Pixel fill) : m_Width(width), m_Height(height) {
    // Must come first: a negative side turned into size_t would ask for an enormous allocation.
    CheckSize(width, height);
    m_Pixels.assign(static_cast<size_t>(width) * height, fill);
}

size_t Bitmap::IndexOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        throw base::Error("({}, {}) is outside a picture of {} by {} pixels", x, y, m_Width, m_Height);
    // In a picture 4 wide and 3 high, (1, 0) is in the last stored row: 2 * 4 + 1 = 9.
    return static_cast<size_t>(m_Height - 1 - y) * m_Width + x;
}

Bitmap Bitmap::FromPng(base::BytesView file) {
    // The decoder would allocate whatever size the header claims, so that is checked first.
    if (!file.starts_with(kPngStart) || file.size() < kPngStart.size() + 8 || !std::in_range<int>(file.size()))
        throw base::Error("not a PNG image");
    // Width and height follow the prefix in four bytes each, which the length check above has made
    // sure of.
    CheckSize(ReadBigEndian(file.substr(kPngStart.size(), 4)), ReadBigEndian(file.substr(kPngStart.size() + 4, 4)));

    SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    // SDL_TRUE hands over the stream, which is closed even if decoding fails.
    const Surface decoded(IMG_LoadTyped_RW(stream, SDL_TRUE, "PNG"), &SDL_FreeSurface);
    // PNG files come in several pixel formats; this one has the byte order of Pixel.
    const Surface rgba(decoded ? SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr,
                       &SDL_FreeSurface);
    if (!rgba) throw base::Error("damaged PNG image: {}", SDL_GetError());

    Bitmap bitmap(rgba->w, rgba->h);
    const size_t width = rgba->w;
    // Copied row by row, since a surface may pad its rows and `pitch` can exceed the width in
    // bytes.
    for (size_t row = 0; row < static_cast<size_t>(rgba->h); ++row)
        std::memcpy(static_cast<void*>(&bitmap.m_Pixels[row * width]),
                    static_cast<const char*>(rgba->pixels) + row * rgba->pitch, width * sizeof(Pixel));
    return bitmap;
}

base::Bytes Bitmap::ToPng() const {
    base::Bytes file;
    SDL_RWops stream{.write = &AppendToBytes};
    stream.hidden.unknown.data1 = &file;
    // The surface borrows m_Pixels, and freeing it leaves them alone. The const_cast is there
    // because SDL takes a mutable pointer.
    const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(m_Pixels.data()), m_Width, m_Height, 32,
                                                             m_Width * 4, SDL_PIXELFORMAT_RGBA32),
                          &SDL_FreeSurface);
    // SDL_FALSE keeps SDL from closing the stream, which lives on the stack and has no close
    // function.
    if (!surface || IMG_SavePNG_RW(surface.get(), &stream, SDL_FALSE) != 0)
        throw base::Error("cannot encode a PNG image: {}", SDL_GetError());
    return file;
}

}  // namespace adit::engine
