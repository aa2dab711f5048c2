/*
 * Stores type-erased objects in a map by key, beside a list of the same keys in order of creation;
 * both must change together. Renting takes the first idle key or makes an object, and giving back
 * marks it idle, resets it and may shrink the pool. The lock is recursive because public methods
 * call each other and hooks and listeners run while it is held. The private helpers expect the
 * caller to hold it. Configure has to come before the first rent, as there is nothing to make
 * objects with until then.
 */
#include "game/pools/object_pool.h"

#include "base/log.h"
#include "base/statics.h"

namespace adit::game {
namespace {

std::atomic<bool>& NotUsePool() {
    // A type local to this function, so that other callers of base::Static do not ask for the same
    // one.
    struct Switch : std::atomic<bool> {};
    return base::Static<Switch>();
}

}  // namespace

void ObjectPool::SetNotUsePool(bool notUsePool) {
    NotUsePool() = notUsePool;
}

void ObjectPool::Configure(Kind kind, int minNum, int maxNum) {
    const std::lock_guard lock(m_Lock);
    // Must come before the new kind is stored, so that the old objects go through their own
    // dispose hook. The same type name keeps the objects.
    if (kind.name != m_Kind.name) Dispose();
    m_Kind = std::move(kind);
    m_MinObjCount = std::max(minNum, 1);
    m_MaxObjCount = std::max(maxNum, 2);
    // A minimum of 10 and a maximum of 40 give (1 - 0.25) * 10 = 7.5, cut to 7. A minimum above
    // the maximum gives a negative value, which becomes 0, and then CanShrink is never true.
    const double shrinkPoint = (1 - static_cast<double>(m_MinObjCount) / m_MaxObjCount) * m_MinObjCount;
    m_ShrinkPoint = static_cast<int>(std::max(shrinkPoint, 0.0));
}

void ObjectPool::Subscribe(Notice notice, base::Action listener) {
    const std::lock_guard lock(m_Lock);
    Listeners(notice).Add(std::move(listener));
}

void ObjectPool::Unsubscribe(Notice notice, const base::Action& listener) {
    const std::lock_guard lock(m_Lock);
    Listeners(notice).Remove(listener);
}

int ObjectPool::MinObjCount() const {
    const std::lock_guard lock(m_Lock);
    return m_MinObjCount;
}

int ObjectPool::MaxObjCount() const {
    const std::lock_guard lock(m_Lock);
    return m_MaxObjCount;
}

int ObjectPool::CurObjCount() const {
    const std::lock_guard lock(m_Lock);
    return m_KeyList.Count();
}

int ObjectPool::IdleObjCount() const {
    const std::lock_guard lock(m_Lock);
    return static_cast<int>(
        std::count_if(m_Members.begin(), m_Members.end(), [](const auto& entry) { return entry.second.idle; }));
}

ObjectPool::Rental ObjectPool::RentObject() {
    const bool notUsePool = NotUsePool();
    const std::lock_guard lock(m_Lock);
    // This path does not look at the maximum.
    if (notUsePool) return CreateOneObject();
    if (const int* key = FirstIdleKey()) {
        Member& member = m_Members.at(*key);
        member.idle = false;
        return {*key, member.object};
    }
    return m_KeyList.Count() < m_MaxObjCount ? CreateOneObject() : Rental();
}

void ObjectPool::GiveBackObject(int key) {
    const bool notUsePool = NotUsePool();
    const std::lock_guard lock(m_Lock);
    const auto found = m_Members.find(key);
    if (found == m_Members.end()) return;
    if (notUsePool) return DistroyOneObject(key);

    found->second.idle = true;
    // Holds a share of the object, so that it outlives a reset hook that removes it from the pool.
    const std::shared_ptr<void> object = found->second.object;
    if (m_Kind.reset) m_Kind.reset(object.get());
    if (CanShrink()) Shrink();
}

// Takes the newest key each time, so no other key has to move, and reads the count anew because a
// dispose hook may change it.
void ObjectPool::Dispose() {
    const std::lock_guard lock(m_Lock);
    while (m_KeyList.Count() > 0) DistroyOneObject(m_KeyList[m_KeyList.Count() - 1]);
}

std::string ObjectPool::PrintPoolStatus() const {
    const std::lock_guard lock(m_Lock);
    return fmt::format("Object Type:{} -> (Current:{}/Idle:{}/Max:{})", m_Kind.name, CurObjCount(), IdleObjCount(),
                       m_MaxObjCount);
}

bool ObjectPool::isInPool(int key) const {
    const std::lock_guard lock(m_Lock);
    return m_Members.contains(key);
}

bool ObjectPool::CheckObjectStatus(int key) const {
    // Held across both steps, so the key cannot vanish between the check and the lookup.
    const std::lock_guard lock(m_Lock);
    return isInPool(key) && m_Members.at(key).idle;
}

bool ObjectPool::isIdle(int key) const {
    if (!isInPool(key))
        base::Log::Error("Found Object not in pool when you want to check this object is idle in pool >_<");
    return CheckObjectStatus(key);
}

void ObjectPool::SeeEveryNode() const {
    const std::lock_guard lock(m_Lock);
    for (const int key : m_KeyList)
        base::Log::Info(m_Kind.toString ? m_Kind.toString(m_Members.at(key).object.get()) : m_Kind.name);
}

// The pointer leads into the key list's storage, so it must be used before the list changes.
const int* ObjectPool::FirstIdleKey() const {
    for (const int& key : m_KeyList)
        if (m_Members.at(key).idle) return &key;
    return nullptr;
}

ObjectPool::Rental ObjectPool::CreateOneObject() {
    Rental rental;
    try {
        rental.object = m_Kind.create();
    } catch (const std::exception& failure) {
        base::Log::Error("ObjectPool {} used out!!!!!{}{}", m_Kind.name, failure.what(), base::TraceOf(failure));
        // Takes the count reached as the new maximum: a pool that fails at 12 objects with a
        // maximum of 40 goes on with 12. The minimum may not exceed it.
        m_MaxObjCount = m_KeyList.Count();
        m_MinObjCount = std::min(m_MinObjCount, m_MaxObjCount);
        m_MemoryUseOut.Raise();
        return {};
    }
    // Keys count up from 1 and go on after Dispose, so the key of a destroyed object does not come
    // to mean another.
    rental.key = ++m_LastKey;
    m_Members.emplace(rental.key, Member{rental.object, false});
    m_KeyList.Add(rental.key);
    return rental;
}

void ObjectPool::InstanceObjects() {
    for (int made = 0; made < m_MinObjCount; ++made)
        if (const Rental rental = CreateOneObject()) m_Members.at(rental.key).idle = true;
}

// The key must be in the pool. It is passed by value because Shrink reads it from the list that is
// changed here. The member is taken out before the hook runs, so a hook that gives the same key
// back finds nothing.
void ObjectPool::DistroyOneObject(int key) {
    const auto member = m_Members.extract(key);
    m_KeyList.Remove(key);
    if (m_Kind.dispose) m_Kind.dispose(member.mapped().object.get());
}

bool ObjectPool::CanShrink() const {
    const int count = m_KeyList.Count();
    // With a minimum of 10, a maximum of 40 and a shrink point of 7, the pool needs more than 25
    // objects and fewer than 7 in use.
    return count > m_MinObjCount + (m_MaxObjCount - m_MinObjCount) / 2 && count - IdleObjCount() < m_ShrinkPoint;
}

void ObjectPool::Shrink() {
    while (m_KeyList.Count() > m_MinObjCount) {
        // Looked up again in each round, since the removal shifts the list. From 26 objects with 6
        // in use, 16 idle ones go and 10 objects remain.
        const int* key = FirstIdleKey();
        if (!key) break;
        DistroyOneObject(*key);
    }
    // Listeners run under the lock: they may call the pool on this thread, while other threads
    // wait.
    m_PoolShrinked.Raise();
}

}  // namespace adit::game
