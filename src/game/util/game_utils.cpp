/*
 * Fetches device identifiers from Java classes and holds two analytics ids in one shared
 * Identities object. The plain getters ask Java on each call, whereas GetBIUserID() asks through
 * GetADIDByDevice() only while no id is stored. An id set earlier with SetADID() therefore takes
 * precedence over the device's answer.
 */
#include "game/util/game_utils.h"

#include "base/log.h"
#include "core/push_messaging_state.h"
#include "device/android.h"
#include "device/system_info.h"

namespace adit::game {
namespace {

using device::AndroidObject;

struct Identities {
    std::string m_BISetID;
    std::string m_ADID;
};

std::optional<std::string> AskGameUtil(std::string_view method) {
    return AndroidObject::Class(device::kGameUtilClass).Call<std::optional<std::string>>(method);
}

std::string AskAdvertisingId() {
    const auto info = AndroidObject::Class("AdvertisingIdClient")
                          .Call<AndroidObject>("getAdvertisingIdInfo", AndroidObject::CurrentActivity());
    // Both a missing info object and a missing id end as an empty string, which the caller turns
    // into "null".
    return info ? info.Call<std::optional<std::string>>("getId").value_or("") : "";
}

}  // namespace

std::optional<std::string> GameUtils::GetAppsFlyerUid() {
    return AskGameUtil("GetAppsFlyerUID");
}

std::optional<std::string> GameUtils::GetAndroidID() {
    return AskGameUtil("GetAndroidID");
}

std::optional<std::string> GameUtils::GetDeviceID() {
    return AskGameUtil("GetDeviceID");
}

const std::string& GameUtils::GetBIUserID() {
    std::string& id = base::Static<Identities>().m_ADID;
    // Empty means not asked yet. GetADIDByDevice() never returns an empty string, so one call
    // settles the id until SetADID() changes it.
    if (id.empty()) id = GetADIDByDevice();
    return id;
}

std::string GameUtils::GetADIDByDevice() {
    std::string id;
    try {
        if (core::PushMessagingState::Instance().firebaseInited) id = AskAdvertisingId();
    } catch (const std::exception& failure) {
        base::Log::Error(failure.what());
    }
    return id.empty() ? "null" : id;
}

void GameUtils::SetADID(std::string adid) {
    base::Static<Identities>().m_ADID = std::move(adid);
}

const std::string& GameUtils::GetBISetID() {
    return base::Static<Identities>().m_BISetID;
}

void GameUtils::SetBiSetID(std::string biSetID) {
    base::Static<Identities>().m_BISetID = std::move(biSetID);
}

std::string GameUtils::GetMacAddress() {
    for (const device::NetworkInterface& candidate : device::SystemInfo::Instance().NetworkInterfaces()) {
        base::Log::Info(candidate.description);
        // An interface described as "en0" ends the search even with an empty address; others are
        // passed over until one has an address.
        if (candidate.description == "en0" || !candidate.physicalAddress.empty()) return candidate.physicalAddress;
    }
    return "";
}

}  // namespace adit::game
