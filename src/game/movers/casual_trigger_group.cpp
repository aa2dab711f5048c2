/*
 * Turns each trigger entry into a call of the script function that two fields name, with a fixed
 * integer; the collider itself is not passed on.
 */
#include "game/movers/casual_trigger_group.h"

#include "engine/fields.h"
#include "script/util.h"

namespace adit::game {

void Casual_TriggerGroup::OnTriggerEnter(engine::Collider&) {
    script::Util::CallMethod(m_LuaTableName, m_LuaFunctionName, m_Args);
}

void Casual_TriggerGroup::Describe(engine::Fields& fields) {
    fields("m_LuaTableName", m_LuaTableName)("m_LuaFunctionName", m_LuaFunctionName)("m_Args", m_Args);
}

}  // namespace adit::game
