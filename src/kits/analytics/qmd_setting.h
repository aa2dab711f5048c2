#pragma once

#include "kits/plugin/comm_setting.h"

namespace adit::kits {

struct MacData {
    std::string AppID;
    std::string AppKey;
    std::string SignWay = "avst";

    void Describe(engine::Fields& fields);
};

struct BaseData : MacData {
    BaseData();

    /// Whether the built-in attribution service is used.
    bool AF_enable = true;
    std::string AF_devKey;

    // Where an event is forwarded unless its switch says otherwise.
    bool BI_track = true;
    bool AF_track = false;
    bool Sensors_track = false;

    void Describe(engine::Fields& fields);
};

struct AndroidData : BaseData {
    bool Sensors_disableAndroidID = true;

    void Describe(engine::Fields& fields);
};

struct IosData : BaseData {
    std::string AF_appId;
    bool AF_disableSKAdNetwork = false;
    bool SKAdNetworkDayCauseCallbackEnable = false;
    std::string NSAdvertisingAttributionReportEndpoint;

    void Describe(engine::Fields& fields);
};

/// The analytics kit's settings asset. The kit itself reads only the id, the key and the sign way for Android.
class QMDSetting final : public BaseSetting {
public:
    static constexpr std::string_view AssetName = "QMDSettings";

    /// How a settings editor presents the field of that name, in any of the three records.
    static std::optional<LabelAttribute> LabelOf(std::string_view field);

    AndroidData androidData;
    IosData iosData;
    MacData macData;

    void Describe(engine::Fields& fields) override;
};

}  // namespace adit::kits
