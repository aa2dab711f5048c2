/*
 * Keeps copies of a template on a stack of handles, from which the newest living one is taken
 * first. The template doubles as the sign that the pool is in use: Clear drops it, and a Push
 * under way notices that through Ready.
 */
#include "game/pools/pool_instance.h"

namespace adit::game {

using engine::Handle;
using engine::SceneObject;

void PoolInstance::Push(int count) {
    // Asked before each copy, because a hook of the last one may have cleared the pool.
    for (int made = 0; made < count && Ready(); ++made) Push(Instantiate());
}

void PoolInstance::Push(const Handle<SceneObject>& object) {
    // Each step runs the object's hooks, which may destroy it or clear the pool.
    if (object) object->GetTransform().SetParent(m_Root);
    if (object) object->SetActive(false);
    if (Ready())
        m_SceneObjectStack.push_back(object);
    else
        engine::Destroy(object);
}

Handle<SceneObject> PoolInstance::Pop() {
    // Handles whose object has died in the meantime are dropped on the way.
    while (!m_SceneObjectStack.empty()) {
        Handle<SceneObject> copy = std::move(m_SceneObjectStack.back());
        m_SceneObjectStack.pop_back();
        if (copy) return copy;
    }
    return m_Size == 0 ? Instantiate() : nullptr;
}

void PoolInstance::Clear() {
    // The stack is moved out first, so hooks that use the pool do not disturb the loop.
    for (const Handle<SceneObject>& copy : std::exchange(m_SceneObjectStack, {})) engine::Destroy(copy);
    m_Template = nullptr;
}

Handle<SceneObject> PoolInstance::Instantiate() {
    ++m_Total;
    return m_Template->Instantiate(m_Root);
}

}  // namespace adit::game
