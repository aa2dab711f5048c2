#pragma once

#include <optional>

#include "device/system_info.h"
#include "engine/object.h"

namespace adit::kits {

/// The base of an asset that holds a kit's settings, and is loaded by name from the built-in resources.
class BaseSetting : public engine::Object {};

/// How a settings editor presents a field.
struct LabelAttribute {
    std::string name;
    std::string toolTip;
};

enum class AppPlatform : int32_t { unknownPlatform, Android, iOS, WebGL, MacOSX };

constexpr auto EnumNames(AppPlatform) {
    using enum AppPlatform;
    return base::Names<AppPlatform>({{"unknownPlatform", unknownPlatform},
                                     {"Android", Android},
                                     {"iOS", iOS},
                                     {"WebGL", WebGL},
                                     {"MacOSX", MacOSX}});
}

struct AppPlatformData {
    AppPlatform Platform = AppPlatform::unknownPlatform;
    std::string AppID;
    std::string UpdateTime;

    device::RuntimePlatform RuntimePlatform() const;
    void Describe(engine::Fields& fields);
};

/// The settings that the publisher's kits share.
class CommSetting : public BaseSetting {
public:
    static constexpr std::string_view AssetName = "QMSDKCommonSettings";

    std::string AppID_iOS;
    std::string AppID_android;
    std::vector<AppPlatformData> PlatformData;
    std::string UniSdkToken;
    std::string GameID;
    std::string HttpPrivateKey;
    std::string HttpPublicKey;
    std::string SensorsUrl;
    std::string SensorsUrlTest;
    std::string UpdateTime_Android;
    std::string UpdateTime_iOS;

    // These three use the first row of the platform.
    std::optional<std::string> GetAppID(AppPlatform platform) const;
    std::optional<std::string> GetUpdateTime(AppPlatform platform) const;
    void SetUpdateTime(device::RuntimePlatform platform);

    /// In the editor, the platform that the project is built for.
    static AppPlatform CurAppPlatform();

    std::string CurPlatformAppId() const { return GetAppID(CurAppPlatform()).value_or(""); }
    std::string CurPlatfromAppID() const { return CurPlatformAppId(); }

    void Describe(engine::Fields& fields) override;

private:
    std::optional<std::string> Find(AppPlatform platform, std::string AppPlatformData::*column) const;
};

class CommonSetting final : public CommSetting {};

}  // namespace adit::kits
