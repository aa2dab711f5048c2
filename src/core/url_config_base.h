#pragma once

#include <string>

#include "core/global_variable.h"

namespace adit::core {

/// The endpoints that change at run time: the server selection and the scripts set them.
class UrlConfigBase {
public:
    /// Login ids for the server types that are not live.
    struct LoginIdStr {
        static constexpr std::string_view login_out = "waiwang";
        static constexpr std::string_view login_out_ios = "ios_test";
        static constexpr std::string_view login_local = "neiwang";
    };

    static UrlConfigBase& GetInstance();

    UrlConfigBase();

    std::string GetSelectServerResUrl() const { return GlobalVariable::GetSelectServerResUrl(); }
    std::string GetSelectServerUrl() const { return GlobalVariable::GetSelectServerUrl(); }

    /// What is appended to the select-server address.
    std::string GetLoginId() const;

    std::string GetUpdateUrl() const { return m_UpdateUrl + GlobalVariable::ClientVersion() + "/"; }
    const std::string& GetHostUrl() const { return m_HostUrl; }
    const std::string& GetBqServerUrl() const { return m_BqServerUrl; }
    const std::string& GetUpdateDetailUrl() const { return m_UpdateDetailUrl; }
    const std::string& GetForceUpdateApkUrl() const { return m_ForceUpdateApkUrl; }

    void SetUpdateUrl(std::string url) { m_UpdateUrl = std::move(url); }
    void SetHostUrl(std::string url) { m_HostUrl = std::move(url); }
    void SetBqServerUrl(std::string url) { m_BqServerUrl = std::move(url); }

private:
    std::string m_UpdateDetailUrl = "1/android/";
    std::string m_ForceUpdateApkUrl;
    std::string m_UpdateUrl;
    std::string m_HostUrl;
    std::string m_BqServerUrl;
};

}  // namespace adit::core
