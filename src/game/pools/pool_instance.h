#pragma once

#include "engine/scene_object.h"

namespace adit::game {

/// The inactive copies of one template. The copies' hooks may use or clear the pool.
class PoolInstance {
public:
    /// With size 0 the pool grows on demand. With any other it has only the copies that are pushed.
    PoolInstance(int size, engine::Handle<engine::Transform> root) : m_Size(size), m_Root(std::move(root)) {}

    void SetTemplate(engine::Handle<engine::SceneObject> original) { m_Template = std::move(original); }
    bool Ready() const { return static_cast<bool>(m_Template); }

    int Count() const { return static_cast<int>(m_SceneObjectStack.size()); }

    /// How many copies it has ever made.
    int Total() const { return m_Total; }

    /// Makes that many copies, if it is ready.
    void Push(int count);

    /// Puts the object under the root, and deactivates it.
    void Push(const engine::Handle<engine::SceneObject>& object);

    /// The copy that was stacked last and still lives, which is inactive; or a new one, as active as the template.
    /// Empty when the pool may not grow.
    engine::Handle<engine::SceneObject> Pop();

    /// Destroys the stacked copies and forgets the template.
    void Clear();

private:
    engine::Handle<engine::SceneObject> Instantiate();

    std::vector<engine::Handle<engine::SceneObject>> m_SceneObjectStack;
    int m_Size;
    int m_Total = 0;
    engine::Handle<engine::Transform> m_Root;
    engine::Handle<engine::SceneObject> m_Template;
};

}  // namespace adit::game
