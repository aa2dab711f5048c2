#pragma once

#include "engine/animation/animator_controller.h"

namespace adit::game {

/// On entering its state, sets an integer parameter to a random one of the ids. The first id is picked only when it is
/// the only one; with none the parameter gets 0.
class CatStateBehaviour final : public engine::StateBehaviour {
public:
    void OnStateEnter(engine::Animator& animator) override;
    void Describe(engine::Fields& fields) override;

    std::string m_parametersName = "CatState";
    std::vector<int32_t> m_stateIDArray{0, 1, 2, 3};
};

/// On entering its state, picks the next idle variant, and sets a bool parameter after a random wait.
class EasyIdle final : public engine::StateBehaviour {
public:
    enum class SwitchType { Sequence, Random };

    void OnStateEnter(engine::Animator& animator) override;
    void OnStateUpdate(engine::Animator& animator, float seconds) override;
    void Describe(engine::Fields& fields) override;

    std::string m_OutIdleParameterName;
    float m_WaitTimeMinimum = 0;
    float m_WaitTimeMaximum = 0;
    std::string m_TreeBlendParameterName;
    SwitchType m_SwitchType = SwitchType::Random;
    int32_t m_TreeBranchCount = 1;

private:
    int32_t NextBranch() const;

    float m_WaitTime = 0;
    int32_t m_CurrentIndex = -1;
};

constexpr auto EnumNames(EasyIdle::SwitchType) {
    using enum EasyIdle::SwitchType;
    return base::Names<EasyIdle::SwitchType>({{"Sequence", Sequence}, {"Random", Random}});
}

}  // namespace adit::game
