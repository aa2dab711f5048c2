#pragma once

#include "engine/physics/collider.h"

namespace adit::game {

/// Calls a script function whenever a collider enters its object's trigger.
class Casual_TriggerGroup final : public engine::Component, public engine::TriggerListener {
public:
    void Describe(engine::Fields& fields) override;

    std::string m_LuaTableName;
    std::string m_LuaFunctionName;

    /// The function's one argument.
    int32_t m_Args = 0;

private:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace adit::game
