#pragma once

#include "base/event.h"
#include "engine/maths.h"

namespace adit::engine {

/// The surface that the game is drawn on, in pixels from its bottom left. The settings `screenWidth` and `screenHeight`
/// give its first size; `safeAreaLeft`, `safeAreaRight`, `safeAreaTop` and `safeAreaBottom` what is lost at each edge.
class Screen {
public:
    static Screen& Instance();

    Screen();

    base::Event<> Resized;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    void Resize(int width, int height);

    /// The part outside notches and rounded corners.
    Rect SafeArea() const;

    bool neverSleep = false;

private:
    int m_Width = 0;
    int m_Height = 0;
    Vector2 m_InsetMin;
    Vector2 m_InsetMax;
};

}  // namespace adit::engine
