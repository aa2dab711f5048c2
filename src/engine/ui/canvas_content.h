#pragma once

#include "engine/ui/pointer.h"

namespace adit::engine {

class Painter;

/// Draws the canvases that the camera sees, or without one those that are laid over the screen.
void DrawCanvases(Painter& painter, Camera* camera);

/// Whether what the canvases of the last picture were drawn from is as it was then, as far as the scene's revision
/// does not tell. For that picture only.
bool CanvasesUnchanged();

/// Appends what the canvases have at that point of the screen, the topmost first.
void RaycastCanvases(Vector2 screenPoint, std::vector<RaycastResult>& results);

}  // namespace adit::engine
