#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

namespace adit::engine {

/// The typeface of all text: the file that the setting `fontFile` names, opened when first needed. One that cannot be
/// opened is logged once; text then keeps a plausible size and shows nothing.
///
/// Measures are in units of the font size, and the same at every size, so text breaks alike on every screen.
class Font {
public:
    struct Glyph {
        /// White, and null for a character that leaves no ink.
        std::unique_ptr<Texture> texture;

        /// In pixels, from the pen on the baseline to the texture's bottom left.
        Vector2 corner;
    };

    static Font& Instance();

    Font();
    ~Font();

    /// From the top of a line to its baseline.
    float Ascent() const { return m_Ascent; }
    float LineHeight() const { return m_LineHeight; }
    float Advance(char32_t character);

    /// Rasterised once, and kept while there is room. The reference lasts until the next call.
    const Glyph& GlyphOf(char32_t character, int pixelSize);

    /// How many glyphs have been rasterised so far.
    size_t RasterisedCount() const { return m_RasterisedCount; }

private:
    class Face;

    Glyph Rasterise(char32_t character, int pixelSize);

    std::unique_ptr<Face> m_Measuring;
    std::unique_ptr<Face> m_Drawing;
    float m_Ascent = 0.9f;
    float m_LineHeight = 1.2f;
    std::unordered_map<char32_t, float> m_Advances;
    std::unordered_map<uint64_t, Glyph> m_Glyphs;

    /// Glyphs dropped in this frame, which what it has drawn may still be painted from.
    std::vector<std::unique_ptr<Texture>> m_Dropped;
    int64_t m_DroppedIn = -1;
    size_t m_GlyphBytes = 0;
    size_t m_RasterisedCount = 0;
};

}  // namespace adit::engine
