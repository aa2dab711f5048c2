/*
 * Holds a launch step until the scripts have answered its question. Question fills a pooled
 * notifier's table and sends the notifier as the event's payload; the answer comes back in the
 * same table, Response() ends the wait, and the Question's destructor recycles the notifier.
 */
#include "script/cross_share_wait_notifier.h"

#include "core/pools.h"
#include "script/lua_scheduler.h"

namespace adit::script {
namespace {

core::EasyPool<CrossShareWaitNotifier>& Pool() {
    return base::Static<core::EasyPool<CrossShareWaitNotifier>>();
}

}  // namespace

std::shared_ptr<CrossShareWaitNotifier> CrossShareWaitNotifier::Distribute() {
    std::shared_ptr<CrossShareWaitNotifier> notifier = Pool().Distribute();
    notifier->m_InPool = false;
    return notifier;
}

EasyCrossShareTable& CrossShareWaitNotifier::Table() {
    if (!m_Activating) throw base::Error("[{0}] 对象已失效", "EasyCrossShareTable Table()");
    return m_Table;
}

CrossShareWaitNotifier& CrossShareWaitNotifier::Request(int32_t eventId) {
    // Set before the send, since a listener may call Response() during it; set afterwards, it
    // would undo that answer and the wait would go on.
    m_Waiting = true;
    if (!LuaScheduler::Instance().SendEvent(eventId, shared_from_this())) {
        m_Waiting = false;
        base::Log::Error("[{0}] SendEvent 失败 撤销等待 (the question cannot be sent, and is not waited for)",
                         "CrossShareWaitNotifier Request(int)");
    }
    return *this;
}

void CrossShareWaitNotifier::Dispose() {
    // The flag turns true before the recycle, so a second Dispose() does nothing.
    if (!std::exchange(m_InPool, true)) Pool().Recycle(shared_from_this());
}

void CrossShareWaitNotifier::OnRecycle() {
    m_Activating = false;
    m_Waiting = false;
    m_Table.Clear();
}

Question::Question(int32_t eventId, std::string_view step, std::string_view error) {
    m_Notifier->Table().Set("step", step);
    m_Notifier->Table().Set("error", error);
    m_Notifier->Request(eventId);
}

}  // namespace adit::script
