#pragma once

#include <array>
#include <map>

#include "engine/component.h"

namespace adit::engine {

/// The engine's own bookkeeping: it owns every object, and knows which components are due for which tick.
class World {
public:
    static World& Instance();

    int32_t NextInstanceId() { return ++m_LastInstanceId; }
    void Adopt(std::unique_ptr<Object> object);
    std::vector<Object*> LiveObjects() const;
    size_t ObjectCount() const { return m_Objects.size(); }

    void DestroyNow(Object& object);
    void DestroyLater(Object& object, float delay);
    void DestroyDue();
    void DestroyAll();

    /// Ends the object's life without dismantling it.
    void Retire(Object& object);

    /// Frees what was destroyed. Only between frames, when no object's code is on the stack.
    void FreeRetired();

    void Enlist(Component& component, Tick tick);
    void Delist(Component& component, Tick tick);

    /// Gives every enabled component that has not had it its first tick.
    void RunStarts();
    void Run(Tick tick);

    /// Calls the hook of every component that has been created and is on an active object, oldest first.
    void BroadcastPause(bool paused);
    void BroadcastQuit();

private:
    struct Doomed {
        Handle<Object> object;
        double due;
    };

    // A component that leaves becomes a gap, so that a walk over the list is never disturbed.
    struct TickList {
        std::vector<Component*> components;
        bool hasGaps = false;
    };

    void CloseGaps(Tick tick);
    std::vector<Component*> ActiveComponents() const;

    int32_t m_LastInstanceId = 0;
    std::map<int32_t, std::unique_ptr<Object>> m_Objects;
    std::vector<std::unique_ptr<Object>> m_Retired;
    std::vector<Doomed> m_Doomed;
    std::array<TickList, kTickCount> m_TickLists;
};

}  // namespace adit::engine
