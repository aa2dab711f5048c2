#include "core/global_variable.h"

#include <fmt/core.h>

#include "core/settings.h"
#include "engine/application.h"

namespace adit::core {
namespace {

/// The notice board is on the host of the select-server endpoint.
std::string NoticeUrlBeside(std::string_view selectServerUrl) {
    if (!selectServerUrl.ends_with(kSelectServerEnding)) return "";
    selectServerUrl.remove_suffix(kSelectServerEnding.size());
    return std::string(selectServerUrl) + "/Notice?gameArea=";
}

}  // namespace

GlobalVariable& GlobalVariable::Instance() {
    return base::Static<GlobalVariable>();
}

GlobalVariable::GlobalVariable()
    : ExtranetUpdateUrl(Settings().Text("updateUrl")),
      ExtranetTestUpdateUrl(Settings().Text("testUpdateUrl")),
      EditorUrlUpdateUrl(Settings().Text("editorUpdateUrl")),
      enCrype(Settings().Int("enCrype")),
      Resource_Server_GitRes(Settings().Text("resourceRepository", "../../Resources/")),
      Resource_Server_GitObbRes(Resource_Server_GitRes + "Google/"),
      Resource_Builde_Path(Resource_Server_GitRes + "buildFloder") {}

std::string GlobalVariable::ExtranetSelectServerUrl() {
    return Settings().Text("selectServerUrl");
}

std::string GlobalVariable::TestSelectServerUrl() {
    return Settings().Text("testSelectServerUrl");
}

std::string GlobalVariable::ExtranetNoticeUrl() {
    return NoticeUrlBeside(ExtranetSelectServerUrl());
}

std::string GlobalVariable::TestNoticeUrl() {
    return NoticeUrlBeside(TestSelectServerUrl());
}

std::string GlobalVariable::ConvertClientVersion(int32_t number) {
    return fmt::format("{}.{}.{}", number / 1000000, number % 1000000 / 10000, number % 10000 / 100);
}

bool GlobalVariable::IsDebug() {
    return engine::Application::Instance().IsEditor();
}

std::string GlobalVariable::GetSelectServerResUrl() {
    return Instance().ExtranetUpdateUrl + ClientVersion() + "/";
}

}  // namespace adit::core
