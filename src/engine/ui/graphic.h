#pragma once

#include "engine/ui/layout.h"

namespace adit::engine {

class Material;
class Pen;

/// The base of what a canvas shows and the pointer hits.
class Graphic : public LayoutComponent {
public:
    void Describe(Fields& fields) override;

    virtual void Draw(Pen& pen) = 0;

    Color color = Color::White();

    /// Multiplied with the colour. It belongs to the control that shows its state on this graphic.
    Color tint = Color::White();

    /// Its colour is multiplied in as well.
    Handle<Material> material;
    bool raycastTarget = true;
};

}  // namespace adit::engine
