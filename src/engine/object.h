#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace adit::engine {

class Fields;

/// The base of everything that the engine owns: scene objects, components and assets. For the main thread.
///
/// An object lives until it is destroyed, and whoever wants to keep it keeps a Handle. Its memory lasts until the end
/// of the frame in which it was destroyed, so `this` and plain references stay good within a frame, even through a
/// callback that destroys the object.
class Object {
public:
    /// What handles share: it points at the object for as long as that lives.
    struct Anchor {
        Object* object;
    };

    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Positive, and never used twice.
    int32_t InstanceId() const { return m_InstanceId; }

    virtual const std::string& Name() const { return m_Name; }
    virtual void SetName(std::string name) { m_Name = std::move(name); }

    /// True until its destruction is over.
    bool IsAlive() const { return m_Anchor->object != nullptr; }

    /// True once its destruction has begun.
    bool IsDying() const { return m_Dying; }

    /// Lists the fields that files set by name, and that a copy takes over. An override calls its base's first.
    virtual void Describe(Fields&) {}

    const std::shared_ptr<Anchor>& GetAnchor() const { return m_Anchor; }

protected:
    /// Throws when the object cannot be destroyed on its own.
    virtual void CheckDestructible() const {}

    /// Runs once, when the object is destroyed. Handles to it still hold.
    virtual void Dismantle() {}

private:
    friend class World;

    std::shared_ptr<Anchor> m_Anchor;
    std::string m_Name;
    int32_t m_InstanceId;
    bool m_Dying = false;
};

template <class T>
bool IsA(const Object& object) {
    if constexpr (std::is_same_v<T, Object>)
        return true;
    else
        return dynamic_cast<const T*>(std::addressof(object)) != nullptr;
}

namespace detail {
[[noreturn]] void ThrowMissing(const std::type_info& type, bool destroyed);
void Adopt(std::unique_ptr<Object> object);
std::vector<Object*> LiveObjects();
}  // namespace detail

/// A checked reference to an engine object. Once the object is destroyed it tests false, and using it throws.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T& object) : m_Anchor(object.GetAnchor()) {}
    Handle(T* object) : m_Anchor(object ? object->GetAnchor() : nullptr) {}

    template <class Other>
    requires(!std::is_same_v<Other, T> && std::is_convertible_v<Other*, T*>) Handle(const Handle<Other>& other)
        : m_Anchor(other.m_Anchor) {}

    explicit operator bool() const { return m_Anchor && m_Anchor->object; }

    /// Null when there is no live object.
    T* Get() const { return m_Anchor ? static_cast<T*>(m_Anchor->object) : nullptr; }

    T& operator*() const {
        if (!*this) detail::ThrowMissing(typeid(T), m_Anchor != nullptr);
        return *Get();
    }
    T* operator->() const { return &**this; }

    /// Empty when the object is not a `Derived`.
    template <class Derived>
    Handle<Derived> As() const {
        return dynamic_cast<Derived*>(Target());
    }

    /// All handles without a live object are equal.
    friend bool operator==(const Handle& left, const Handle& right) { return left.Target() == right.Target(); }

private:
    template <class>
    friend class Handle;

    Object* Target() const { return m_Anchor ? m_Anchor->object : nullptr; }

    std::shared_ptr<Object::Anchor> m_Anchor;
};

/// Makes an asset. Scene objects come from SceneObject::Create, components from SceneObject::AddComponent.
template <std::derived_from<Object> T, class... Args>
Handle<T> Create(Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    Handle<T> handle = *object;
    detail::Adopt(std::move(object));
    return handle;
}

/// Destroys the object at the end of the first frame in which `delay` seconds of game time have passed.
/// An empty handle is ignored.
void Destroy(const Handle<Object>& object, float delay = 0);

void DestroyImmediate(const Handle<Object>& object);

/// Every live T, oldest first, wherever it is. This walks all objects.
template <class T>
std::vector<Handle<T>> FindAll() {
    std::vector<Handle<T>> found;
    for (Object* object : detail::LiveObjects())
        if (T* match = dynamic_cast<T*>(object)) found.push_back(match);
    return found;
}

}  // namespace adit::engine
