#pragma once

#include "core/facade.h"

namespace adit::script {
class LuaManager;
}

namespace adit::game {
class LuaResourceManager;
class LuaTimerManager;
class NetworkManager;
class ObjectPoolManager;
class SoundManager;
class ThreadManager;
}  // namespace adit::game

namespace adit::core {

/// The base of the managers and the script-bound components: short ways to the facade's managers, each made on first
/// use. Every accessor is defined beside its manager.
class Base : public engine::Component {
public:
    static AppFacade& facade() { return AppFacade::Instance(); }

    static script::LuaManager& LuaManager();
    static game::LuaResourceManager& ResManager();
    static game::NetworkManager& NetManager();
    static game::SoundManager& SoundManager();
    static game::LuaTimerManager& TimerManager();
    static game::ThreadManager& ThreadManager();
    static game::ObjectPoolManager& ObjPoolManager();

    static void RegisterMessage(View& view, const std::vector<std::string>& names) {
        Controller::Instance().RegisterView(view, names);
    }
    static void RemoveMessage(View& view, const std::vector<std::string>& names) {
        Controller::Instance().RemoveView(view, names);
    }
};

class Manager : public Base {};

/// A component that hears the facade messages for which it is registered.
class View : public Base {
public:
    virtual void OnMessage(const Message&) {}
};

}  // namespace adit::core
