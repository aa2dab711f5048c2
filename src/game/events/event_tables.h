#pragma once

#include <map>
#include <string>

#include "base/enum_names.h"
#include "core/singleton.h"
#include "game/events/event_base.h"

namespace apache::thrift {
class TBase;
}

namespace adit::game {

/// An entry of an event table. It is shared, so that a handler may empty the table that it is called from.
using EventEntry = std::shared_ptr<EventBase>;

/// Events by name. An entry is made by its first registration.
class GameEventMgr : public core::Singleton<GameEventMgr> {
public:
    void RegisterEvent(const std::string& event, HandlerEvent handler);
    void UnRegisterEvent(const std::string& event, const HandlerEvent& handler);
    void ExecuteEvent(const std::string& event, const std::any& param = {});

    /// Null when there is none.
    EventEntry GetEvent(const std::string& event) const;

    void CleanAllEvent() { m_UIEventDic.clear(); }

private:
    std::map<std::string, EventEntry> m_UIEventDic;
};

enum class ELoigc_Event { Camera_HitClick, Camera_HitTarget, Camera_HitTrigger, Camera_HitMove, Camera_Double };

constexpr auto EnumNames(ELoigc_Event) {
    return base::Names<ELoigc_Event>({
        {"Camera_HitClick", ELoigc_Event::Camera_HitClick},
        {"Camera_HitTarget", ELoigc_Event::Camera_HitTarget},
        {"Camera_HitTrigger", ELoigc_Event::Camera_HitTrigger},
        {"Camera_HitMove", ELoigc_Event::Camera_HitMove},
        {"Camera_Double", ELoigc_Event::Camera_Double},
    });
}

/// One entry for each logic event. Any other value is logged.
class LogicEventMgr : public core::Singleton<LogicEventMgr> {
public:
    LogicEventMgr();

    void RegisterLogicEvent(ELoigc_Event event, HandlerEvent handler);
    void UnRegisterLogicEvent(ELoigc_Event event, const HandlerEvent& handler);
    void ExecuteLogicEvent(ELoigc_Event event, const std::any& param = {});

    /// Null when there is none.
    EventEntry GetLogicEvent(ELoigc_Event event) const;

private:
    std::map<ELoigc_Event, EventEntry> m_LogicEventDic;
};

/// One entry for each server message that travels as a Thrift record. None does at present, so every id is unknown,
/// which is logged.
class MessageEventMgr : public core::Singleton<MessageEventMgr> {
public:
    using Record = std::shared_ptr<apache::thrift::TBase>;

    void RegisterMsgEvent(int msgId, HandlerEvent handler);
    void UnRegisterMsgEvent(int msgId, const HandlerEvent& handler);
    void ExecuteMsgEvent(int msgId, const Record& message);

    /// Null when there is none.
    EventEntry GetMsgEvent(int msgId) const;

private:
    std::map<int, EventEntry> m_MsgEventDic;
};

}  // namespace adit::game
