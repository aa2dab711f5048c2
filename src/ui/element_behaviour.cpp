/*
 * Runs the start, the reparenting and the end of a script-backed UI element; callbacks that come
 * before Attach find no table and do nothing.
 */
#include "ui/element_behaviour.h"

namespace adit::ui {

void ElementBehaviour::Attach(lua::ScriptTable table) {
    m_LuaTable = std::move(table);
    Call("OnCreate", *this);
}

void ElementBehaviour::SetParent(const engine::Handle<engine::Transform>& parent) {
    GetTransform().SetParent(parent);
    // Reparenting may leave this component dead, so its transform is used again only after this
    // check.
    if (!IsAlive()) return;
    GetTransform().SetLocalPosition({0, 0, 0});
    GetTransform().SetLocalScale({1, 1, 1});
}

void ElementBehaviour::OnReleaseElement(bool isImmediate) {
    if (isImmediate)
        engine::DestroyImmediate(Owner());
    else
        engine::Destroy(Owner());
}

void ElementBehaviour::OnDestroy() {
    Invoke([&] { Call("OnDispose"); });
    m_LuaTable = {};
}

}  // namespace adit::ui
