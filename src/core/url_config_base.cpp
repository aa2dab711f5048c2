#include "core/url_config_base.h"

#include "base/statics.h"
#include "core/settings.h"
#include "engine/preferences.h"

namespace adit::core {

UrlConfigBase& UrlConfigBase::GetInstance() {
    return base::Static<UrlConfigBase>();
}

UrlConfigBase::UrlConfigBase() : m_ForceUpdateApkUrl(Settings().Text("storePageUrl")) {}

std::string UrlConfigBase::GetLoginId() const {
    if (GlobalVariable::GetServerType() == GlobalVariable::ServerUrlType_Formal) return GlobalVariable::ClientVersion();
    return engine::Preferences::Instance().GetString("LoginServerId", std::string(LoginIdStr::login_out));
}

}  // namespace adit::core
