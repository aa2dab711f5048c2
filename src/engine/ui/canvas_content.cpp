/*
 * Flattens the object trees under the canvases into one list of items, sorts it, and then either
 * paints it from back to front or tests it against a point from front to back. The walk hands the
 * inherited state (projection, clip, alpha, sorting order) from parent to child and stamps it on
 * the items, so that afterwards an item stands on its own. Drawing and hit testing share this walk
 * and one reused list, which makes what is hit agree with what is seen. While a picture is drawn,
 * the walk also records the parts it came from and their looks, so that a later call can tell
 * whether that picture still holds.
 */
#include "engine/ui/canvas_content.h"

#include <cmath>
#include <span>
#include <tuple>

#include "base/statics.h"
#include "engine/number_guards.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/scene_object.h"
#include "engine/scene_revision.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pen.h"
#include "engine/ui/text.h"

namespace adit::engine {
namespace {

/// What an object inherits from those above it.
struct Surroundings {
    Camera* camera = nullptr;
    Projection projection;
    // Empty means unclipped, which differs from a clip with no area.
    std::optional<Rect> clip;
    float alpha = 1;
    bool hittable = true;
    int sortingOrder = 0;
    // The negated viewport z of the root canvas: z 10 gives -10 and sorts before z 5 with -5, so
    // the canvas with the smaller z is painted later and covers the other. Stays 0 without a
    // camera.
    float nearness = 0;
};

struct Item {
    UIComponent* part;

    /// Null for a part that only catches the pointer.
    Graphic* graphic;
    // In the object's own coordinates; `around.projection` takes it to the screen.
    Rect area;
    Surroundings around;
};

/// What the canvases of the last picture were drawn from, in the order in which they were walked.
class Watched {
public:
    static Watched& Instance() { return base::Static<Watched>(); }

    /// Null outside a picture, when what is drawn is not watched.
    static Watched* ForPicture() {
        // The first call in a picture starts a fresh record. Further calls in the same picture,
        // one per camera, find the same number and add to it.
        const Display& display = Display::Instance();
        if (!display.IsDrawing()) return nullptr;
        Watched& watched = Instance();
        if (watched.m_Picture != display.DrawnPictures()) {
            watched.m_Picture = display.DrawnPictures();
            // Taken before the walk, so a change of the scene made while the picture is being
            // drawn also makes Unchanged() answer no.
            watched.m_Revision = SceneRevision::Now();
            watched.m_Parts.clear();
            watched.m_Look.Clear();
            watched.m_Checkable = true;
        }
        return &watched;
    }

    void Add(const Canvas& canvas) { m_Parts.push_back({&canvas, kCanvas}); }
    void Add(const CanvasGroup& group) { m_Parts.push_back({&group, kGroup}); }
    // A graphic of another class has fields that LookAt() does not know, so a single one makes the
    // whole picture count as changed. A new class needs a kind here and a branch in LookAt().
    void Add(const Graphic& graphic) {
        if (dynamic_cast<const Image*>(&graphic))
            m_Parts.push_back({&graphic, kImage});
        else if (dynamic_cast<const Text*>(&graphic))
            m_Parts.push_back({&graphic, kText});
        else if (dynamic_cast<const TextureImage*>(&graphic))
            m_Parts.push_back({&graphic, kTextureImage});
        else
            m_Checkable = false;
    }

    /// Takes in the looks of the parts added since `first`.
    void Seen(size_t first) { LookAt(first, m_Look); }
    size_t Count() const { return m_Parts.size(); }

    /// Only for the last picture. Its parts are all alive while the scene's revision stands, since a death is counted
    /// before the memory goes.
    bool Unchanged() {
        // These tests must come before LookAt(), which follows raw pointers to the parts.
        if (!m_Checkable || m_Picture != Display::Instance().DrawnPictures() || SceneRevision::Now() != m_Revision)
            return false;
        // Recording and checking run through the same LookAt(), so the values meet in the same
        // order. A field added there is covered by both.
        LookCheck check(m_Look);
        LookAt(0, check);
        return check.Unchanged();
    }

private:
    enum Kind { kCanvas, kGroup, kImage, kText, kTextureImage };

    struct Part {
        const Component* component;
        Kind kind;
    };

    // Their public fields. What only setters change, and what a sprite shows, count as changes of the scene. The kind
    // is known, so that no call through the table of virtual functions touches another line of memory.
    template <class Sink>
    void LookAt(size_t first, Sink& look) const {
        for (const auto [component, kind] : std::span(m_Parts).subspan(first)) {
            // Lets a check end at the first difference.
            if (!look.Going()) return;
            if (kind == kCanvas) {
                const auto* canvas = static_cast<const Canvas*>(component);
                look << canvas->mode << canvas->worldCamera.Get() << canvas->sortingOrder << canvas->overrideSorting;
                continue;
            }
            if (kind == kGroup) {
                look << static_cast<const CanvasGroup*>(component)->alpha;
                continue;
            }
            const auto* graphic = static_cast<const Graphic*>(component);
            look.Members(graphic->color, graphic->tint);
            const Material* material = graphic->material.Get();
            look << material;
            // The address alone would miss a new tint on the same material. The same goes for the
            // size of a texture below.
            if (material) look << material->Tint();
            if (kind == kImage) {
                const auto* image = static_cast<const Image*>(graphic);
                look.Members(image->type, image->fillMethod, image->preserveAspect);
            } else if (kind == kText) {
                look << static_cast<const Text*>(graphic)->alignment;
            } else {
                const Texture* texture = static_cast<const TextureImage*>(graphic)->texture.Get();
                look << texture;
                if (texture) look << texture->Width() << texture->Height();
            }
        }
    }

    uint64_t m_Picture = 0;
    uint64_t m_Revision = 0;
    bool m_Checkable = true;
    std::vector<Part> m_Parts;
    Look m_Look;
};

/// The parts of some canvases. It keeps its memory from one use to the next.
class Content {
public:
    // There is one shared instance, so a caller must be done with its items before anything calls
    // this again.
    static Content& Cleared() {
        Content& content = base::Static<Content>();
        content.m_Items.clear();
        return content;
    }

    /// Notes each part that affects the picture, while Add() walks.
    void Watch(Watched* watched) { m_Watched = watched; }

    void Add(Canvas& root, Camera* camera) {
        Surroundings around{.camera = camera, .sortingOrder = root.sortingOrder};
        if (camera) {
            around.projection = {camera->WorldToClip(), Vector2(camera->PixelWidth(), camera->PixelHeight())};
            around.nearness = Sortable(-camera->WorldToViewportPoint(root.GetTransform().Position()).z);
        }
        // Walk() multiplies in the local matrix of each object from the root down, so only what
        // lies above the root is put in here.
        if (const Handle<Transform> parent = root.GetTransform().Parent())
            around.projection.matrix *= parent->LocalToWorld();
        Walk(root.GetTransform(), around);
    }

    /// The lowest first.
    const std::vector<const Item*>& InDrawingOrder() {
        // The pointers lead into `m_Items`, so they hold until the next Add() or Cleared().
        m_Order.clear();
        for (const Item& item : m_Items) m_Order.push_back(&item);
        const auto rank = [](const Item* item) {
            const Camera* camera = item->around.camera;
            // False sorts before true, so items with a camera come before overlays. The item's
            // address comes last: the items lie in one array in walking order, so on a tie a
            // parent stays below its children although std::sort is not stable.
            return std::tuple(!camera, camera ? Sortable(camera->depth) : 0, item->around.sortingOrder,
                              item->around.nearness, item);
        };
        std::sort(m_Order.begin(), m_Order.end(), [&](const Item* a, const Item* b) { return rank(a) < rank(b); });
        return m_Order;
    }

private:
    // `around` is a copy, so what an object changes reaches its descendants but not its siblings.
    // An inactive object ends the walk for all below it.
    void Walk(Transform& transform, Surroundings around) {
        if (!transform.Owner().IsActiveInHierarchy()) return;
        around.projection.matrix *= transform.LocalMatrix();

        const UIRect* rect = UIRect::From(&transform);
        const Rect area = rect ? rect->LocalRect() : Rect();
        const size_t first = m_Items.size();
        bool clips = false;
        for (Component* component : transform.Owner().Components()) {
            if (component == &transform) continue;
            if (const auto* canvas = dynamic_cast<Canvas*>(component)) {
                if (m_Watched) m_Watched->Add(*canvas);
                // A disabled canvas hides its whole subtree, while other disabled components are
                // just passed over. The resize drops items from components that stand before the
                // canvas on the same object.
                if (!canvas->IsEnabled()) return m_Items.resize(first);
                if (canvas->overrideSorting) around.sortingOrder = canvas->sortingOrder;
                // With `&=`, a canvas or group further down cannot make hittable again what one
                // above has switched off.
                around.hittable &= canvas->receivesPointer;
            } else if (!component->IsActiveAndEnabled()) {
                continue;
            } else if (auto* graphic = dynamic_cast<Graphic*>(component)) {
                if (m_Watched) m_Watched->Add(*graphic);
                m_Items.push_back({graphic, graphic, area});
            } else if (const auto* group = dynamic_cast<CanvasGroup*>(component)) {
                if (m_Watched) m_Watched->Add(*group);
                // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
                around.alpha *= Clamp01(group->alpha);
                around.hittable &= group->blocksRaycasts;
            } else if (auto* clip = dynamic_cast<Clip*>(component)) {
                clips = true;
                if (clip->CatchesPointer()) m_Items.push_back({clip, nullptr, area});
            }
        }
        // Done after the loop because a group or canvas may stand behind the graphic in the
        // component list and still applies to it.
        for (size_t i = first; i < m_Items.size(); ++i) m_Items[i].around = around;

        // Comes after the stamping, so a clip cuts the children but not the graphics on its own
        // object. It narrows the inherited clip and cannot widen it.
        if (clips) around.clip = around.projection.Narrowed(around.clip, area);
        for (Transform* child : transform.Children()) Walk(*child, around);
    }

    std::vector<Item> m_Items;
    std::vector<const Item*> m_Order;
    Watched* m_Watched = nullptr;
};

// Outside World mode a canvas belongs to exactly its event camera. A null camera therefore picks
// those that have none, and never a World canvas.
bool Sees(Camera* camera, Canvas& canvas) {
    if (canvas.mode == CanvasMode::World) return camera && camera->cullingMask.Contains(canvas.Owner().Layer());
    return canvas.EventCamera().Get() == camera;
}

bool Covers(const Item& item, Vector2 point) {
    // A part without a graphic has no `raycastTarget` to ask and counts as a target.
    if (!item.around.hittable || (item.graphic && !item.graphic->raycastTarget)) return false;
    if (item.area.width <= 0 || item.area.height <= 0) return false;
    if (item.around.clip && !item.around.clip->Contains(point)) return false;
    const auto corners = item.around.projection.Outline(item.area);
    if (!corners) return false;

    // Inside, the point is on the same side of every edge.
    bool left = false, right = false;
    for (size_t i = 0; i < corners->size(); ++i) {
        const Vector2 edge = (*corners)[(i + 1) % corners->size()] - (*corners)[i];
        const Vector2 toPoint = point - (*corners)[i];
        // The cross product, whose sign tells the side. For the square (0,0), (2,0), (2,2), (0,2),
        // the point (1,1) gives 2 on every edge. The point (3,1) gives 2 on the first and -2 on
        // the second, so it is outside.
        const float side = edge.x * toPoint.y - edge.y * toPoint.x;
        left |= side > 0;
        right |= side < 0;
    }
    // Either side will do, since a mirrored or turned rectangle runs the other way round. A point
    // on an edge adds 0 there and still hits; an outline collapsed to a line or a point sets
    // neither flag or both and is missed.
    return left != right;
}

// One enabled filter on the object or anywhere above it is enough to refuse the hit.
bool PassesFilters(const RaycastResult& hit, Vector2 point) {
    for (Handle<Transform> at = hit.sceneObject->GetTransform(); at; at = at->Parent())
        for (Component* component : at->Owner().Components()) {
            auto* filter = component->IsActiveAndEnabled() ? dynamic_cast<RaycastFilter*>(component) : nullptr;
            if (filter && !filter->IsRaycastLocationValid(point, hit.camera)) return false;
        }
    return true;
}

}  // namespace

void DrawCanvases(Painter& painter, Camera* camera) {
    Content& content = Content::Cleared();
    Watched* watched = Watched::ForPicture();
    const size_t firstWatched = watched ? watched->Count() : 0;
    content.Watch(watched);
    for (Canvas* root : Canvas::Roots()) {
        // Roots that this camera does not see are recorded too, since a change of their mode or
        // camera could bring them into the picture.
        if (watched) watched->Add(*root);
        if (Sees(camera, *root)) content.Add(*root, camera);
    }
    // The content outlives this call, and a later raycast would otherwise add its parts to the
    // record.
    content.Watch(nullptr);
    // Runs before any Draw(), so a watched field that drawing changes shows up as a difference.
    if (watched) watched->Seen(firstWatched);

    for (const Item* item : content.InDrawingOrder()) {
        Graphic* graphic = item->graphic;
        if (!graphic) continue;
        Color color = graphic->color * graphic->tint * (graphic->material ? graphic->material->Tint() : Color::White());
        color.a *= item->around.alpha;
        // Written this way round so that NaN is skipped as well as zero and below.
        if (!(color.a > 0)) continue;
        Pen pen(painter, item->around.projection, item->area, item->around.clip, color);
        graphic->Invoke([&] { graphic->Draw(pen); });
    }
}

bool CanvasesUnchanged() {
    return Watched::Instance().Unchanged();
}

void RaycastCanvases(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    Content& content = Content::Cleared();
    for (Canvas* root : Canvas::Roots()) {
        Camera* camera = root->EventCamera().Get();
        // A camera that renders into a texture does not show its canvases at this point of the
        // screen, so they are left out.
        if (Sees(camera, *root) && (!camera || (camera->IsActiveAndEnabled() && !camera->targetTexture)))
            content.Add(*root, camera);
    }

    const std::vector<const Item*>& items = content.InDrawingOrder();
    for (auto at = items.rbegin(); at != items.rend(); ++at) {
        const Item& item = **at;
        if (!Covers(item, screenPoint)) continue;
        RaycastResult hit{item.part->Owner(), item.around.camera};
        // Graphics on one object share their surroundings and so stand side by side in the order.
        // Comparing with the last result is enough to report the object once.
        if ((!results.empty() && results.back().sceneObject == hit.sceneObject) || !PassesFilters(hit, screenPoint))
            continue;

        const UIRect& rect = item.part->GetRect();
        // Falls back to the rectangle's position when the point has no counterpart on its plane.
        hit.worldPosition = rect.ScreenToWorld(screenPoint, hit.camera).value_or(rect.Position());
        hit.worldNormal = -rect.Forward();
        if (hit.camera)
            hit.distance = glm::distance(hit.camera->ScreenPointToRay(screenPoint).origin, hit.worldPosition);
        results.push_back(std::move(hit));
    }
}

}  // namespace adit::engine
