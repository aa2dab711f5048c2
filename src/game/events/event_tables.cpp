/*
 * Implements three tables that lead from a key to a shared EventBase: by text, by logic event and
 * by message id. Registering, removing and executing find the entry first and leave the handlers
 * to it. The tables differ in where entries come from: GameEventMgr makes them on demand,
 * LogicEventMgr makes them all in its constructor, and MessageEventMgr only looks them up.
 */
#include "game/events/event_tables.h"

#include "base/log.h"
#include "base/lookup.h"

namespace adit::game {
namespace {

using base::Log;

}  // namespace

void GameEventMgr::RegisterEvent(const std::string& event, HandlerEvent handler) {
    // Indexing inserts a null entry for a new name, which the next line fills.
    EventEntry& entry = m_UIEventDic[event];
    if (!entry) entry = std::make_shared<EventBase>();
    entry->AddEvent(std::move(handler));
}

void GameEventMgr::UnRegisterEvent(const std::string& event, const HandlerEvent& handler) {
    if (const EventEntry entry = GetEvent(event)) entry->DelEvent(handler);
}

void GameEventMgr::ExecuteEvent(const std::string& event, const std::any& param) {
    // The local copy owns a share of the handler list until Execute() returns, so CleanAllEvent()
    // called by a handler does not destroy the list in the middle of its pass.
    if (const EventEntry entry = GetEvent(event)) entry->Execute(param);
}

EventEntry GameEventMgr::GetEvent(const std::string& event) const {
    return base::ValueOrEmpty(m_UIEventDic, event);
}

LogicEventMgr::LogicEventMgr() {
    // The argument only selects the overload of EnumNames(). A new enum value gets an entry here
    // once it is listed there.
    for (const auto& event : EnumNames(ELoigc_Event())) m_LogicEventDic[event.value] = std::make_shared<EventBase>();
}

void LogicEventMgr::RegisterLogicEvent(ELoigc_Event event, HandlerEvent handler) {
    // A found entry ends the method here, so the log line below is reached only for an unknown
    // event.
    if (const EventEntry entry = GetLogicEvent(event)) return entry->AddEvent(std::move(handler));
    Log::Error("RegisterLogicEvent failed! Event: [{}] ", base::NameOf(event));
}

void LogicEventMgr::UnRegisterLogicEvent(ELoigc_Event event, const HandlerEvent& handler) {
    if (const EventEntry entry = GetLogicEvent(event)) return entry->DelEvent(handler);
    Log::Warning("UnRegisterLogicEvent failed! Event: [{}] ", base::NameOf(event));
}

void LogicEventMgr::ExecuteLogicEvent(ELoigc_Event event, const std::any& param) {
    if (const EventEntry entry = GetLogicEvent(event)) return entry->Execute(param);
    Log::Warning("ExecuteLogicEvent failed! Evnet: [{}] ", base::NameOf(event));
}

EventEntry LogicEventMgr::GetLogicEvent(ELoigc_Event event) const {
    return base::ValueOrEmpty(m_LogicEventDic, event);
}

void MessageEventMgr::RegisterMsgEvent(int msgId, HandlerEvent handler) {
    if (const EventEntry entry = GetMsgEvent(msgId)) return entry->AddEvent(std::move(handler));
    Log::Error("RegisterMsgEvent failed! ID: [{}] ", msgId);
}

void MessageEventMgr::UnRegisterMsgEvent(int msgId, const HandlerEvent& handler) {
    if (const EventEntry entry = GetMsgEvent(msgId)) return entry->DelEvent(handler);
    Log::Warning("UnRegisterMsgEvent failed! ID: [{}] ", msgId);
}

void MessageEventMgr::ExecuteMsgEvent(int msgId, const Record& message) {
    // The parameter reaches handlers as a std::any that holds a Record. They must cast it to
    // exactly that type, not to a pointer to a derived record.
    if (const EventEntry entry = GetMsgEvent(msgId)) return entry->Execute(message);
    Log::Warning("ExecuteMsgEvent failed! ID: [{}] ", msgId);
}

EventEntry MessageEventMgr::GetMsgEvent(int msgId) const {
    return base::ValueOrEmpty(m_MsgEventDic, msgId);
}

}  // namespace adit::game
