/*
 * Checks three kinds of event table: one keyed by free names that passes a parameter, two with a
 * fixed set of keys, and one of named listeners without a parameter. Handlers append a letter to a
 * shared string, so its final text shows who was called, how often and in what order.
 */
#include "game/events/event_tables.h"

#include <gmock/gmock.h>

#include "game/events/event_manager.h"
#include "support/test_engine.h"

namespace adit::game {
namespace {

using testing::ElementsAre;

struct EventTables : testing::Test {
    test::TestEngine engine;
    std::string heard;

    void Hear(const std::any& param) { heard += std::any_cast<char>(param); }
    // Each call binds a new handler, yet it must equal the earlier ones, or a repeated
    // registration would be listed twice and UnRegisterEvent would find nothing to remove.
    HandlerEvent Ear() { return HandlerEvent::Bind<&EventTables::Hear>(this); }
};

TEST_F(EventTables, AHandlerIsListedOnceAndMayChangeItsTableDuringAPass) {
    GameEventMgr& events = GameEventMgr::Instance();
    events.RegisterEvent("dig", Ear());
    events.RegisterEvent("dig", Ear());
    events.ExecuteEvent("dig", 'a');
    events.UnRegisterEvent("dig", Ear());
    events.ExecuteEvent("dig", 'b');

    // Ear joins while the pass for 'c' is running and still hears it, although the table is
    // emptied right afterwards. The pass for 'd' then finds no handlers.
    events.RegisterEvent("dig", [&](const std::any&) {
        events.RegisterEvent("dig", Ear());
        events.CleanAllEvent();
    });
    events.ExecuteEvent("dig", 'c');
    events.ExecuteEvent("dig", 'd');

    EXPECT_EQ(heard, "ac");
    EXPECT_EQ(events.GetEvent("dig"), nullptr);
}

TEST_F(EventTables, TheFixedTablesKnowOnlyTheirOwnKeys) {
    LogicEventMgr& logic = LogicEventMgr::Instance();
    using enum ELoigc_Event;
    for (const ELoigc_Event event : {Camera_HitClick, Camera_HitTarget, Camera_HitTrigger, Camera_HitMove,
                                     Camera_Double, static_cast<ELoigc_Event>(9)}) {
        logic.RegisterLogicEvent(event, Ear());
        logic.ExecuteLogicEvent(event, 'a');
        logic.UnRegisterLogicEvent(event, Ear());
        logic.ExecuteLogicEvent(event, 'b');
    }
    MessageEventMgr::Instance().RegisterMsgEvent(7, Ear());

    // One letter for each of the five known keys: 'b' comes after the removal, and key 9 is turned
    // down at registration.
    EXPECT_EQ(heard, "aaaaa");
    EXPECT_EQ(engine.CountLogged("ExecuteLogicEvent failed! Evnet: [9] "), 2);
    EXPECT_THAT(engine.TakeErrors(),
                ElementsAre("RegisterLogicEvent failed! Event: [9] ", "RegisterMsgEvent failed! ID: [7] "));
}

TEST_F(EventTables, NamedListenersAreCalledInTheirOrderUntilTheyStop) {
    EventManager& events = EventManager::Instance();
    // The word is captured by value because the action outlives this call; the string is captured
    // by reference to collect from all of them.
    const auto say = [&](char word) { return base::Action([&heard = heard, word] { heard += word; }); };
    const base::Action first = say('a');
    events.StartListening("BannerChange", first);
    events.StartListening("BannerChange", say('b'));
    events.StartListening("Elsewhere", say('x'));
    events.TriggerEvent("BannerChange");
    events.TriggerEvent("Nothing");
    events.StopListening("Nothing", first);
    events.StopListening("BannerChange", first);
    events.TriggerEvent("BannerChange");

    EXPECT_EQ(heard, "abb");
}

}  // namespace
}  // namespace adit::game
