#include "core/app_const.h"

#include "core/settings.h"
#include "engine/application.h"

namespace adit::core {

AppConst& AppConst::Instance() {
    return base::Static<AppConst>();
}

std::string AppConst::WebUrl() {
    return Settings().Text("developmentWebUrl");
}

std::string AppConst::FrameworkRoot() {
    return engine::Application::Instance().DataPath().string() + "/ScriptHost";
}

}  // namespace adit::core
