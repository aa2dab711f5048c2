/*
 * Asks the server selection for a host and an address and stores both in UrlConfigBase. Launching
 * repeats the request until an answer is accepted or the scripts decline a retry. The time limit
 * and the pause are kept in members, so they carry over from one request to the next.
 */
#include "launch/req_server_scheduler.h"

#include "base/log.h"
#include "core/scheduler_manager.h"
#include "core/url_config_base.h"
#include "engine/web_request.h"
#include "platform/platform_facade.h"
#include "script/cross_share_wait_notifier.h"
#include "script/game_to_lua_interface.h"

namespace adit::launch {
namespace {

using base::Log;
using core::GlobalVariable;
using core::UrlConfigBase;

// With 4, three failures in a row are retried silently and the fourth asks the scripts.
constexpr int kFailuresBeforeAsking = 4;
constexpr const char* kNotAnAnswer = "the answer is not a host and an address joined by \"#\"";

void Report(const std::string& event) {
    platform::PlatformFacade::Instance().logCustomEvent(event, event, {});
}

bool AcceptAnswer(std::string_view text) {
    const std::vector<std::string> parts = base::Split(text, '#');
    // Nothing is stored unless there are exactly two parts: "a#b" is taken, while "a" and "a#b#c"
    // are refused.
    if (parts.size() != 2) return false;
    UrlConfigBase::GetInstance().SetHostUrl(parts[0]);
    UrlConfigBase::GetInstance().SetBqServerUrl(parts[1]);
    Report("ConnectSelectServer_Success");
    script::GameToLuaInterface::Instance().SendBq("ConnectSelectServer_Success", "");
    return true;
}

}  // namespace

void ReqServerScheduler::OnSchedulerRegister() {
    core::SchedulerManager::Register(AddTo<>, 400);
}

engine::Routine ReqServerScheduler::Launching() {
    const std::string url = GlobalVariable::GetSelectServerUrl() + UrlConfigBase::GetInstance().GetLoginId();
    for (int failures = 0;;) {
        const engine::Routine paused = m_Pause.Wait("ReqServerScheduler");
        co_await paused;
        Log::Info("连接选择服 (asking the server selection for a game server)\n{0}", url);
        Report("ConnectSelectServer");
        const engine::WebRequest request = engine::WebRequest::Get(url, m_TimeLimit);
        co_await request;
        Log::Info("连接选择服结束[{0}] (the request to the server selection ended)\n{1}\n{2}",
                  ToString(request.Result()), url, request.Body());

        if (request.Succeeded() && AcceptAnswer(request.Body())) {
            m_TimeLimit = kFirstTimeLimit;
            co_return m_Pause.Succeeded();
        }
        // Each failure doubles the limit up to the longest, so a slow line gets more time; only an
        // accepted answer sets it back.
        m_TimeLimit = std::min(m_TimeLimit * 2, kLongestTimeLimit);

        // A page in place of the answer, such as a network's sign-in page, is a failure like any other: were it asked
        // for again without a question, the loading screen would wait for ever.
        Report("ConnectSelectServer_Error");
        // A request that succeeded gets here only because AcceptAnswer refused its body, so the
        // fixed text stands in for a request error.
        Log::Info("{}\n{}", url, request.Succeeded() ? kNotAnAnswer : request.Error());
        if (++failures < kFailuresBeforeAsking) {
            // Silent retries wait the shortest pause and do not call Failed, so m_Pause counts one
            // failure for each round of four.
            co_await engine::RealSeconds(m_Pause.Shortest());
            continue;
        }

        m_Pause.Failed();
        const script::Question question(GlobalVariable::Event_ConnectSelectServer_Message, "ConnectSelectServerError",
                                        "连接选择服失败");
        co_await question;
        // Declining ends this member normally, without an exception: the launch goes on, and the
        // URLs stay as they were.
        if (!question.Agreed("retry")) co_return;
        // A retry grants a whole new round of four before the next question, but the time limit
        // stays raised.
        failures = 0;
    }
}

}  // namespace adit::launch
