/*
 * Holds the data side of the animator's state machine: how a condition compares, how state names
 * become indexes, and how a whole controller is checked. Validate() goes through IndexOf() for
 * each transition target, so a wrong name fails with the same message in both. The Describe()
 * methods hand each field to the Fields visitor under a fixed name.
 */
#include "engine/animation/animator_controller.h"

#include "base/error.h"
#include "engine/fields.h"

namespace adit::engine {

void AnimatorParameter::Describe(Fields& fields) {
    fields("name", name)("kind", kind)("value", value);
}

// Compares exactly, with no tolerance, so Equal on a Float parameter needs the very same double.
// With the defaults, NotEqual and 0, a trigger at 1 holds and one at 0 does not.
bool AnimatorCondition::HoldsFor(double actual) const {
    switch (test) {
        case Test::NotEqual: return actual != value;
        case Test::Equal: return actual == value;
        case Test::Greater: return actual > value;
        case Test::Less: return actual < value;
    }
    // Reached when `test` holds a value outside the enumeration; such a condition does not hold.
    return false;
}

void AnimatorCondition::Describe(Fields& fields) {
    fields("parameter", parameter)("test", test)("value", value);
}

void AnimatorTransition::Describe(Fields& fields) {
    fields("to", to)("conditions", conditions)("exitTime", exitTime)("duration", duration);
}

void AnimatorState::Describe(Fields& fields) {
    fields("name", name)("clip", clip)("branches", branches)("branchParameter", branchParameter)("speed", speed);
    fields("behaviours", behaviours)("transitions", transitions);
}

size_t AnimatorController::IndexOf(std::string_view state) const {
    for (size_t index = 0; index < states.size(); ++index)
        if (states[index].name == state) return index;
    throw base::Error("the animator controller \"{}\" has no state \"{}\"", Name(), state);
}

void AnimatorController::Validate() const {
    const auto checkParameter = [&](const std::string& name) {
        if (std::none_of(parameters.begin(), parameters.end(), [&](const auto& known) { return known.name == name; }))
            throw base::Error("the animator controller \"{}\" has no parameter \"{}\"", Name(), name);
    };
    const auto checkTransitions = [&](const std::vector<AnimatorTransition>& transitions) {
        for (const AnimatorTransition& transition : transitions) {
            // Called for its throw; the index is dropped.
            IndexOf(transition.to);
            for (const AnimatorCondition& condition : transition.conditions) checkParameter(condition.parameter);
        }
    };

    if (states.empty()) throw base::Error("the animator controller \"{}\" has no states", Name());
    checkTransitions(anyState);
    for (const AnimatorState& state : states) {
        checkTransitions(state.transitions);
        // Without branches the parameter name is not checked, so it may stay empty.
        if (!state.branches.empty()) checkParameter(state.branchParameter);
    }
}

void AnimatorController::Describe(Fields& fields) {
    fields("parameters", parameters)("states", states)("anyState", anyState);
}

}  // namespace adit::engine
