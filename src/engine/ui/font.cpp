/*
 * Opens one font file twice through SDL_ttf, answers measures from the first face and rasterises
 * glyph textures with the second. The measuring face stays at one large size, while the drawing
 * face is resized on demand. Advances are cached per character and glyphs per character and pixel
 * size, the latter under a byte budget that empties the whole cache when passed.
 */
#include "engine/ui/font.h"

#include <algorithm>

#include <SDL_ttf.h>

#include "base/log.h"
#include "engine/application.h"
#include "engine/time.h"

namespace adit::engine {
namespace {

constexpr std::string_view kDefaultFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The library measures in whole pixels, which at this size is exact enough for any other.
constexpr int kMeasuringSize = 1024;

constexpr size_t kGlyphBudget = 16 << 20;

}  // namespace

// Owns one open font and one TTF_Init, which SDL_ttf counts, so each face pairs its own TTF_Quit.
// The destructor does not run when the constructor throws, hence the TTF_Quit there, after the
// error text has been copied.
class Font::Face {
public:
    explicit Face(const std::string& file) {
        if (TTF_Init() != 0) throw base::Error("cannot start the font library: {}", TTF_GetError());
        m_Font = TTF_OpenFont(file.c_str(), m_Size);
        if (!m_Font) {
            const std::string reason = TTF_GetError();
            TTF_Quit();
            throw base::Error("cannot open the font {}: {}", file, reason);
        }
        TTF_SetFontHinting(m_Font, TTF_HINTING_LIGHT);
    }
    Face(const Face&) = delete;
    ~Face() {
        TTF_CloseFont(m_Font);
        TTF_Quit();
    }

    TTF_Font* At(int size) {
        if (std::exchange(m_Size, size) != size) TTF_SetFontSize(m_Font, size);
        return m_Font;
    }

private:
    TTF_Font* m_Font = nullptr;
    int m_Size = kMeasuringSize;
};

Font& Font::Instance() {
    return base::Static<Font>();
}

Font::Font() {
    const std::string file =
        (Application::Instance().DataPath() / Application::Instance().Settings().Text("fontFile", kDefaultFile));
    // If the first face fails to open, both pointers stay null and the ascent and line height keep
    // their defaults from the header.
    base::Guarded([&] {
        m_Measuring = std::make_unique<Face>(file);
        m_Ascent = static_cast<float>(TTF_FontAscent(m_Measuring->At(kMeasuringSize))) / kMeasuringSize;
        m_LineHeight = static_cast<float>(TTF_FontLineSkip(m_Measuring->At(kMeasuringSize))) / kMeasuringSize;
        m_Drawing = std::make_unique<Face>(file);
    });
}

Font::~Font() = default;

float Font::Advance(char32_t character) {
    // The entry starts at half an em, and a failed lookup leaves it so; either way the font is
    // asked once per character. An advance of 768 at size 1024 is stored as 0.75.
    const auto [entry, isNew] = m_Advances.try_emplace(character, 0.5f);
    int advance = 0;
    if (isNew && m_Measuring &&
        TTF_GlyphMetrics32(m_Measuring->At(kMeasuringSize), character, nullptr, nullptr, nullptr, nullptr, &advance) ==
            0)
        entry->second = static_cast<float>(advance) / kMeasuringSize;
    return entry->second;
}

const Font::Glyph& Font::GlyphOf(char32_t character, int pixelSize) {
    // The size fills the upper 32 bits and the character the lower, so no two pairs share a key.
    const uint64_t key = static_cast<uint64_t>(pixelSize) << 32 | character;
    if (const auto found = m_Glyphs.find(key); found != m_Glyphs.end()) return found->second;

    // Checked before the new glyph is added, so the total can pass the budget by one glyph.
    // Textures move to m_Dropped instead of dying here, and are freed at the first drop in a later
    // frame; a second drop in the same frame adds to them.
    if (m_GlyphBytes > kGlyphBudget) {
        if (m_DroppedIn != Time::FrameCount()) m_Dropped.clear();
        m_DroppedIn = Time::FrameCount();
        for (auto& entry : m_Glyphs) m_Dropped.push_back(std::move(entry.second.texture));
        m_Glyphs.clear();
        m_GlyphBytes = 0;
    }
    const Glyph& glyph = m_Glyphs[key] = Rasterise(character, pixelSize);
    // Glyphs without ink count too, so they cannot pile up unmeasured.
    m_GlyphBytes += sizeof(Texture) + (glyph.texture ? glyph.texture->GetBitmap().Pixels().size_bytes() : 0);
    ++m_RasterisedCount;
    return glyph;
}

Font::Glyph Font::Rasterise(char32_t character, int pixelSize) {
    if (!m_Drawing) return {};
    TTF_Font* font = m_Drawing->At(pixelSize);
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        TTF_RenderGlyph32_Blended(font, character, {255, 255, 255, 255}), SDL_FreeSurface);
    if (!surface) return {};
    const auto alphaAt = [&](int x, int y) {
        const auto* row = static_cast<const Uint32*>(surface->pixels) + y * (surface->pitch / 4);
        return static_cast<uint8_t>(row[x] >> 24);
    };

    // The library answers with a whole line's height; only the inked part is kept.
    int left = surface->w, right = 0, top = surface->h, bottom = 0;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(x, y) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = y + 1;
        }
    if (left >= right) return {};

    // A clear rim lets the edges fade when the glyph is stretched.
    Bitmap bitmap(right - left + 2, bottom - top + 2, {255, 255, 255, 0});
    // Surface rows run downwards and bitmap rows upwards: row bottom - 1 lands on 1, just inside
    // the rim.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) bitmap.Set(x - left + 1, bottom - y, {255, 255, 255, alphaAt(x, y)});

    // The library has moved a glyph that reaches behind the pen, or above the line, into its surface.
    int minX = 0, maxY = 0;
    TTF_GlyphMetrics32(font, character, &minX, nullptr, nullptr, &maxY, nullptr);
    // The baseline lies at the ascent, or at maxY if that is higher. With an ascent of 20 and ink
    // ending at row 25, the corner is at 20 - 25 - 1 = -6: five pixels of descender and one of
    // rim.
    return {std::make_unique<Texture>(std::move(bitmap)),
            {left + std::min(minX, 0) - 1, std::max(TTF_FontAscent(font), maxY) - bottom - 1}};
}

}  // namespace adit::engine
