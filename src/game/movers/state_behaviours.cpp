/*
 * Two animator state behaviours that write animator parameters when their state is entered, with
 * values drawn from the engine's random source. One writes an id and is done; the other also
 * counts a wait down in its updates. Its wait and current branch are runtime state, so Describe
 * leaves them out.
 */
#include "game/movers/state_behaviours.h"

#include "base/log.h"
#include "engine/animation/animator.h"
#include "engine/fields.h"
#include "engine/random.h"

namespace adit::game {

void CatStateBehaviour::OnStateEnter(engine::Animator& animator) {
    if (m_stateIDArray.empty()) return animator.SetInteger(m_parametersName, 0);
    const auto count = static_cast<int32_t>(m_stateIDArray.size());
    // With the ids 0, 1, 2, 3 the draw is over the indices 1 to 3. A single id would leave that
    // range empty, so index 0 is taken directly.
    const int32_t id = m_stateIDArray[count == 1 ? 0 : static_cast<size_t>(engine::Random::Range(1, count))];
    base::Log::Info("{}-->{}", m_parametersName, id);
    animator.SetInteger(m_parametersName, id);
}

void CatStateBehaviour::Describe(engine::Fields& fields) {
    fields("m_parametersName", m_parametersName)("m_stateIDArray", m_stateIDArray);
}

void EasyIdle::OnStateEnter(engine::Animator& animator) {
    m_WaitTime = engine::Random::Range(std::max(0.f, m_WaitTimeMinimum), std::max(0.f, m_WaitTimeMaximum));
    // Clears the flag left by an earlier visit. A wait of 0 has to set it here, because
    // OnStateUpdate returns early for it.
    animator.SetBool(m_OutIdleParameterName, m_WaitTime <= 0);
    m_CurrentIndex = NextBranch();
    animator.SetFloat(m_TreeBlendParameterName, static_cast<float>(m_CurrentIndex));
}

void EasyIdle::OnStateUpdate(engine::Animator& animator, float seconds) {
    // A finished wait stays at or below 0, so the flag is set once for each entry.
    if (m_WaitTime <= 0) return;
    m_WaitTime -= seconds;
    if (m_WaitTime <= 0) animator.SetBool(m_OutIdleParameterName, true);
}

int32_t EasyIdle::NextBranch() const {
    if (m_TreeBranchCount <= 0) return 0;
    if (m_SwitchType == SwitchType::Random) return engine::Random::Range(0, m_TreeBranchCount);
    // The index starts at -1 and survives between entries, so three branches in sequence give 0,
    // 1, 2, 0.
    return m_SwitchType == SwitchType::Sequence ? (m_CurrentIndex + 1) % m_TreeBranchCount : 0;
}

void EasyIdle::Describe(engine::Fields& fields) {
    fields("m_OutIdleParameterName", m_OutIdleParameterName)("m_TreeBlendParameterName", m_TreeBlendParameterName);
    fields("m_WaitTimeMinimum", m_WaitTimeMinimum)("m_WaitTimeMaximum", m_WaitTimeMaximum);
    fields("m_SwitchType", m_SwitchType)("m_TreeBranchCount", m_TreeBranchCount);
}

}  // namespace adit::game
