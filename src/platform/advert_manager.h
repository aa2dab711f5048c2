#pragma once

#include "core/singleton_component.h"

namespace adit::platform {

/// Stands in for an ad service that the game does not use. It only logs; the real ads are PlatformFacade's.
class AdvertManager final : public engine::Component {
public:
    static engine::Handle<AdvertManager> Singleton() { return core::InstanceSlot<AdvertManager>(); }

    bool InterstitialIsReadyToShow() const { return Agree("IsReadyToShow"); }
    void InterstitialVideoLoad() { base::Log::Info("LoadAd"); }
    void InterstitialVideoShow() { base::Log::Info("Show"); }

    bool RewardIsReadyToShow() const { return Agree("IsReadyToShow"); }
    bool RewardVideoShow() { return Agree("Show_Reward") && RewardIsReadyToShow(); }

    void DlVideoAdLoad() {}
    void DlVideoAdShow() {}
    void DlVideoAdHide() {}

private:
    static bool Agree(std::string_view request) {
        base::Log::Info(request);
        return true;
    }

    void OnCreate() override { core::InstanceSlot<AdvertManager>() = this; }
    void OnDestroy() override { base::Log::Info("destroy"); }
};

}  // namespace adit::platform
