#include "core/scheduler_manager.h"

#include <map>

namespace adit::core {
namespace {

struct Lists {
    std::multimap<int32_t, SchedulerManager::Factory> schedulerRegister;
    std::vector<engine::Handle<engine::Component>> launchList;
};

size_t MemberCount() {
    return base::Static<Lists>().launchList.size();
}

engine::Component& Member(size_t index) {
    return *base::Static<Lists>().launchList[index];
}

ISchedulerEvent& EventsOf(engine::Component& member) {
    return dynamic_cast<ISchedulerEvent&>(member);
}

}  // namespace

void SchedulerManager::Register(Factory factory, int32_t order) {
    base::Static<Lists>().schedulerRegister.emplace(order, std::move(factory));
}

void SchedulerManager::Construct(engine::SceneObject& applicationObject) {
    Lists& lists = base::Static<Lists>();
    for (const auto& [order, factory] : lists.schedulerRegister) {
        auto& member = dynamic_cast<engine::Component&>(factory(applicationObject));
        if (order != kOffLaunchList) lists.launchList.push_back(member);
    }
}

const std::vector<engine::Handle<engine::Component>>& SchedulerManager::SchedulerLaunchList() {
    return base::Static<Lists>().launchList;
}

void SchedulerManager::LaunchBegin() {
    for (size_t i = 0; i < MemberCount(); ++i) EventsOf(Member(i)).LaunchBegin();
}

void SchedulerManager::LaunchEnd() {
    for (size_t i = 0; i < MemberCount(); ++i) EventsOf(Member(i)).LaunchEnd();
}

engine::Routine SchedulerManager::Launching() {
    for (size_t i = 0; i < MemberCount(); ++i) co_await EventsOf(Member(i)).Launching();
}

engine::Routine SchedulerManager::Recovery() {
    for (size_t i = MemberCount(); i-- > 0;) co_await EventsOf(Member(i)).Recovery();
}

}  // namespace adit::core
