/*
 * Builds scene objects and assets from JSON in two passes. BuildNode first makes the whole tree
 * and queues each component with its JSON; BuildObjects then reads the queued fields, whose
 * references come back through ReadReference. Whatever is made is listed in m_Roots or m_Assets,
 * or hangs below a root, before more of its JSON is read, so an error thrown midway leaves it to
 * the destructor. Take empties both lists and so ends that ownership.
 */
#include "engine/object_builder.h"

#include <fmt/ranges.h>

#include "base/error.h"
#include "engine/asset_library.h"
#include "engine/fields.h"

namespace adit::engine {
namespace {

// A type of the wrong sort fails like an unknown one, so an asset type cannot slip in among the
// components.
const TypeInfo& ReadType(const base::JsonValue& name, bool component) {
    const TypeInfo* type = TypeRegistry::Instance().Find(name.Text());
    if (!type || type->isComponent != component)
        name.Fail(fmt::format("unknown {} \"{}\"; docs/content-reference.md lists the types",
                              component ? "component" : "asset type", name.Text()));
    return *type;
}

ObjectFactory ReadFactory(const base::JsonValue& json, bool component) {
    const TypeInfo& type = ReadType(json["type"], component);
    if (!type.create) json.Fail(fmt::format("a {} cannot be made from a file", type.fullName));
    return type.create;
}

/// The members of an object's node, but for its lists.
struct Node {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};

    void Describe(Fields& fields) {
        fields("name", name)("tag", tag)("active", active)("position", position)("rotation", rotation)("scale", scale);
    }
};

std::vector<base::JsonValue> ItemsOf(const base::JsonValue& json, std::string_view key) {
    const auto list = json.Find(key);
    return list ? list->Items() : std::vector<base::JsonValue>();
}

}  // namespace

ObjectBuilder::~ObjectBuilder() {
    for (const Handle<SceneObject>& root : m_Roots) DestroyImmediate(root);
    for (const Handle<Object>& asset : m_Assets) DestroyImmediate(asset);
}

std::vector<Handle<SceneObject>> ObjectBuilder::BuildObjects(const std::vector<base::JsonValue>& nodes) {
    for (const base::JsonValue& node : nodes) BuildNode(node, nullptr);

    // Fields are read last, because they may refer to objects further on in the document.
    for (const Pending& pending : std::exchange(m_Pending, {})) {
        // Relative paths in the component's fields start from its owner.
        m_Current = &pending.component->Owner();
        Fields(*pending.component).Read(pending.json, *this, {"type", "enabled"});
    }
    m_Current = nullptr;
    return m_Roots;
}

void ObjectBuilder::BuildNode(const base::JsonValue& json, SceneObject* parent) {
    Node node;
    Fields(node).Read(json, *this, {"layer", "components", "children"});

    SceneObject& object = SceneObject::CreateBare(node.name, &MakeObject<Transform>, parent);
    // Listed before anything else can fail, so that the destructor finds it.
    if (!parent) m_Roots.push_back(object);
    object.SetTag(node.tag);
    object.SetActive(node.active);
    if (const auto layer = json.Find("layer"))
        object.SetLayer(ReadLayer(*layer));
    else if (parent)
        object.SetLayer(parent->Layer());

    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(node.position);
    transform.SetLocalRotation(node.rotation);
    transform.SetLocalScale(node.scale);

    // Attaching comes before queueing, and the children come last, when this object's layer is set
    // for them to inherit.
    for (const base::JsonValue& entry : ItemsOf(json, "components")) {
        Component& component = object.Attach(ReadFactory(entry, true));
        if (const auto enabled = entry.Find("enabled")) component.SetEnabled(enabled->Bool());
        m_Pending.push_back({&component, entry});
    }
    for (const base::JsonValue& child : ItemsOf(json, "children")) BuildNode(child, &object);
}

Handle<Object> ObjectBuilder::BuildAsset(const base::JsonValue& json) {
    std::unique_ptr<Object> owned = ReadFactory(json, false)();
    const Handle<Object> asset = *owned;
    detail::Adopt(std::move(owned));
    // Also listed before its fields are read. An asset written inside those fields gets here
    // through ReadReference, and follows this one in the list.
    m_Assets.push_back(asset);
    if (const auto name = json.Find("name")) asset->SetName(name->Text());
    Fields(*asset).Read(json, *this, {"type", "name"});
    return asset;
}

// Only the assets are returned, so the caller must have kept the roots that BuildObjects gave it.
std::vector<Handle<Object>> ObjectBuilder::Take() {
    m_Roots.clear();
    return std::exchange(m_Assets, {});
}

// A reference is null, a path to an object, an "object" with a "component", an "asset" to look up,
// or else an asset written in place. The forms are tried in that order, so "object" wins over
// "asset".
Object* ObjectBuilder::ReadReference(const base::JsonValue& json, const std::type_info& type,
                                     bool (*accepts)(const Object&)) {
    if (json.IsNull()) return nullptr;

    Handle<Object> target;
    if (json.IsText()) {
        target = FindObject(json);
    } else if (const auto path = json.Find("object")) {
        target = FindObject(*path).GetComponent(ReadType(json["component"], true));
    } else if (const auto asset = json.Find("asset")) {
        target = m_Library.Resolve(asset->Text());
        if (!target) asset->Fail(m_Library.NotFound(asset->Text()));
    } else {
        target = BuildAsset(json);
    }

    if (target && accepts(*target)) return target.Get();
    // A scene object may stand for its component: where a collider is wanted, "/Door" gives the
    // first one on Door.
    if (const auto object = target.As<SceneObject>())
        for (Component* component : object->Components())
            if (accepts(*component)) return component;
    json.Fail(fmt::format("this is not a {}", base::TypeName(type)));
}

SceneObject& ObjectBuilder::FindObject(const base::JsonValue& json) const {
    const std::string_view path = json.Text();
    if (path.starts_with('/')) {
        // For "/Room/Door" the slash is at 5, so the root's name is "Room" and "/Door" is left to
        // find below it. Without a second slash the name runs to the end. Roots may share a name,
        // so the search goes on when one lacks the rest of the path.
        const size_t slash = std::min(path.find('/', 1), path.size());
        for (const Handle<SceneObject>& root : m_Roots) {
            if (root->Name() != path.substr(1, slash - 1)) continue;
            if (const Handle<Transform> found = root->GetTransform().Find(path.substr(slash))) return found->Owner();
        }
    } else if (m_Current) {
        if (const Handle<Transform> found = m_Current->GetTransform().Find(path)) return found->Owner();
    }
    json.Fail(fmt::format("there is no object \"{}\"", path));
}

int ObjectBuilder::ReadLayer(const base::JsonValue& json) {
    // An unknown name gives -1, which fails the range check below just as a bad number does.
    const int layer = json.IsText() ? Layers::NameToLayer(json.Text()) : json.Int();
    if (layer >= 0 && layer < Layers::kCount) return layer;

    std::vector<std::string> names;
    for (int known = 0; known < Layers::kCount; ++known)
        if (std::string name = Layers::LayerToName(known); !name.empty()) names.push_back(std::move(name));
    json.Fail(fmt::format("unknown layer {}; the layers are {}, or their numbers from 0 to {}", json.Dump(),
                          fmt::join(names, ", "), Layers::kCount - 1));
}

}  // namespace adit::engine
