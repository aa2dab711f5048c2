#pragma once

#include "base/json.h"
#include "engine/scene_object.h"

namespace adit::engine {

class AssetLibrary;

/// Makes the objects of one JSON document: a scene, a template or an asset. docs/content.md has the format.
///
/// What it makes is in no scene and has had no hook. All of it is destroyed with the builder, unless it is taken; so a
/// document that turns out to be broken leaves nothing behind.
class ObjectBuilder {
public:
    /// Assets are looked for in `library` first.
    explicit ObjectBuilder(AssetLibrary& library) : m_Library(library) {}
    ObjectBuilder(const ObjectBuilder&) = delete;
    ~ObjectBuilder();

    /// Makes the objects with all below them, and returns the topmost ones.
    std::vector<Handle<SceneObject>> BuildObjects(const std::vector<base::JsonValue>& nodes);

    /// Makes an asset of the class that the member "type" names.
    Handle<Object> BuildAsset(const base::JsonValue& json);

    /// The assets that were written inside the document. The caller now owns them, and the objects.
    std::vector<Handle<Object>> Take();

    AssetLibrary& Library() const { return m_Library; }

    /// The asset counts as one that was written inside the document.
    void Own(Handle<Object> asset) { m_Assets.push_back(std::move(asset)); }

    Object* ReadReference(const base::JsonValue& json, const std::type_info& type, bool (*accepts)(const Object&));

    /// A layer's number or name.
    static int ReadLayer(const base::JsonValue& json);

private:
    struct Pending {
        Component* component;
        base::JsonValue json;
    };

    void BuildNode(const base::JsonValue& json, SceneObject* parent);
    SceneObject& FindObject(const base::JsonValue& path) const;

    AssetLibrary& m_Library;
    std::vector<Handle<SceneObject>> m_Roots;
    std::vector<Handle<Object>> m_Assets;
    std::vector<Pending> m_Pending;
    SceneObject* m_Current = nullptr;
};

}  // namespace adit::engine
