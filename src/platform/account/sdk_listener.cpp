/*
 * Unpacks a JSON message from the account SDK and passes it to the platform facade. Receive()
 * accepts the text, SDKCallBack() reads it and picks a handler by its functionName, and the
 * handler hands status and payload on unchanged.
 */
#include "platform/account/sdk_listener.h"

#include "base/json.h"
#include "base/log.h"
#include "platform/platform_facade.h"

namespace adit::platform {

void SDKListener::SDKCallBack(const std::string& json) {
    const base::JsonValue message = base::JsonValue::Parse(json, "the account SDK's message");
    CallBackJsonData answer;
    // Each key is optional, and a missing one keeps its default: a message without "status" is
    // delivered as status 0.
    if (const auto status = message.Find("status")) answer.status = status->Int();
    if (const auto name = message.Find("functionName")) answer.functionName = name->Text();
    if (const auto data = message.Find("jsonDataStr")) answer.jsonDataStr = data->Text();
    base::Log::Info("SDKCallBack:{0}", answer.functionName);
    base::Log::Info("{}", answer.status);

    // A name that matches no branch ends here, having only been logged.
    if (answer.functionName == "InitCallBack")
        InitCallBack(answer.status, answer.jsonDataStr);
    else if (answer.functionName == "LoginCallBack" || answer.functionName == "LoginFBCallBack")
        LoginCallBack(answer.status, answer.jsonDataStr);
}

void SDKListener::InitCallBack(int32_t status, const std::string& json) {
    PlatformFacade::Instance().InitCallBack(status, json);
}

void SDKListener::LoginCallBack(int32_t status, const std::string& json) {
    PlatformFacade::Instance().LoginCallBack(status, json);
}

void SDKListener::LoginFBCallBack(int32_t status, const std::string& json) {
    PlatformFacade::Instance().LoginFBCallBack(status, json);
}

bool SDKListener::Receive(std::string_view method, const std::string& text) {
    // Other method names are refused before the text is parsed.
    if (method != "SDKCallBack") return false;
    SDKCallBack(text);
    return true;
}

}  // namespace adit::platform
