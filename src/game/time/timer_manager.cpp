/*
 * Keeps scheduled timers in numbered places, with a map from callback key to place and a stack of
 * vacated places. Schedule() rents a timer from the pool and enters it in both; Dispose() undoes
 * this and blanks the same index in the snapshot. OnUpdate() rebuilds the snapshot from the places
 * and ticks along it, so callbacks can change the places meanwhile. The group operations and the
 * search by name walk that same snapshot, while DebugAllTimer() reads the places themselves.
 */
#include "game/time/timer_manager.h"

#include <optional>

#include "base/log.h"
#include "engine/time.h"

namespace adit::game {
namespace {

constexpr int kMinTimers = 20;

}  // namespace

bool TimerManager::Init() {
    // Schedule() comes through here each time, so the flag keeps the pool from being set up twice.
    if (!std::exchange(m_Inited, true)) m_EventPool.Initialize<Timer>(kMinTimers, Max);
    return true;
}

Timer& TimerManager::Schedule(float durationSecond, TimerTickCallback callback, bool running) {
    return Schedule(durationSecond, std::move(callback), 0, running);
}

Timer& TimerManager::Schedule(float durationSecond, TimerTickCallback callback, std::string name, bool running) {
    Timer& timer = Schedule(durationSecond, std::move(callback), running);
    timer.Name = std::move(name);
    return timer;
}

Timer& TimerManager::Schedule(float durationSecond, TimerTickCallback callback, int groupId, bool running) {
    if (!callback) throw base::Error("a timer needs a callback");
    Init();
    // A key maps to one place only, so the old timer must go first. That also frees its object
    // before the new one is rented.
    Dispose(callback);

    // Renting may throw, so it comes before the places and the map are touched.
    const ObjectPool::Rental rental = CreateTimer(durationSecond);
    // With places 0 to 2 in use, index 3 is pushed and the list grows to 4; had place 1 been
    // vacated, it would be reused without growth.
    if (m_Vacated.empty()) {
        m_Vacated.push_back(m_Places.size());
        m_Places.emplace_back();
    }
    m_Places[m_Vacated.back()] = rental;
    // The key has to be read before the callback is moved into the timer below.
    m_PlaceOf[callback.Key()] = m_Vacated.back();
    m_Vacated.pop_back();

    Timer& timer = *rental.As<Timer>();
    timer.onTimerTick = std::move(callback);
    timer.GroupId = groupId;
    timer.Running = running;
    return timer;
}

ObjectPool::Rental TimerManager::CreateTimer(float time) {
    ObjectPool::Rental rental = m_EventPool.RentObject();
    if (!rental) throw base::Error("no timer is free: {} are scheduled", m_PlaceOf.size());
    Timer& timer = *rental.As<Timer>();
    timer.TriggerTime = time;
    timer.Name = Timer::NextName();
    return rental;
}

bool TimerManager::Dispose(const TimerTickCallback& callback) {
    // The callback may be the timer's own member, so it is not read again once the object goes
    // back to the pool.
    const auto entry = m_PlaceOf.extract(callback.Key());
    if (!entry) return false;

    const size_t place = entry.mapped();
    const ObjectPool::Rental rental = std::exchange(m_Places[place], {});
    m_Vacated.push_back(place);
    // A place added since the last snapshot lies beyond its end and has nothing to blank.
    if (place < m_Snapshot.size()) m_Snapshot[place] = nullptr;
    m_EventPool.GiveBackObject(rental.key);
    return true;
}

void TimerManager::DisposeByGroup(int groupId) {
    for (const Timer* timer : m_Snapshot)
        if (timer && timer->GroupId == groupId && !Dispose(timer))
            base::Log::Warning("Dispose Timer ByGroup id : {} timerName : {}", groupId, timer->Name);
}

void TimerManager::DisposeAllTimer() {
    base::Log::Info("====================DisposeAllTimer  Begin================================");
    DisposeByGroup(0);
    base::Log::Info("====================DisposeAllTimer  End================================");
}

void TimerManager::SetTimerRunningByGroup(int groupId, bool timersRun) {
    for (Timer* timer : m_Snapshot)
        if (timer && timer->GroupId == groupId) timer->Running = timersRun;
}

Timer* TimerManager::GetTimerByName(std::string_view name) const {
    for (Timer* timer : m_Snapshot)
        if (timer && timer->Name == name) return timer;
    return nullptr;
}

void TimerManager::DebugAllTimer() const {
    base::Log::Info("====================DebugAllTimer  Begin================================");
    std::vector<int> groups;
    std::unordered_map<int, int> counts;
    for (const ObjectPool::Rental& place : std::vector(m_Places)) {
        if (!place) continue;
        const Timer& timer = *place.As<Timer>();
        if (counts[timer.GroupId]++ == 0) groups.push_back(timer.GroupId);
        base::Log::Info(timer.Name);
    }
    std::string summary;
    for (const int group : groups) summary += fmt::format("timeGroup[{}] : {}\n", group, counts[group]);
    base::Log::Info(summary);
    base::Log::Info("====================DebugAllTimer  End================================");
}

void TimerManager::OnUpdate() {
    TimePass += engine::Time::Delta();
    if (!m_Inited || !running) return;

    // Index i must mean the same place in both lists, so empty places are copied as null.
    m_Snapshot.clear();
    for (const ObjectPool::Rental& place : m_Places) m_Snapshot.push_back(static_cast<Timer*>(place.object.get()));

    // The tick shares the timer, because the pool may destroy one that its own callback disposes.
    const auto tick = [this](size_t place) { m_Places[place].As<Timer>()->OnUpdate(); };

    std::optional<size_t> skipBattle;
    for (size_t place = m_Snapshot.size(); place-- > 0;) {
        if (!m_Snapshot[place]) continue;
        // The walk runs downwards and overwrites the choice, so the lowest place with this name
        // wins.
        if (m_Snapshot[place]->Name == SKIP_BATTLE)
            skipBattle = place;
        else
            tick(place);
    }
    // Checked again, because a callback in the loop may have disposed it.
    if (skipBattle && m_Snapshot[*skipBattle]) tick(*skipBattle);
}

}  // namespace adit::game
