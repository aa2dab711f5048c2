#include "core/facade.h"

#include "base/statics.h"

namespace adit::core {
namespace {

constexpr const char* kStartUp = "StartUp";

}  // namespace

void Facade::RegisterCommand(std::string name, Command command) {
    m_Controller.RegisterCommand(std::move(name), std::move(command));
}

void Facade::RegisterMultiCommand(const Command& command, const std::vector<std::string>& names) {
    for (const std::string& name : names) RegisterCommand(name, command);
}

void Facade::RemoveMultiCommand(const std::vector<std::string>& names) {
    for (const std::string& name : names) RemoveCommand(name);
}

void Facade::SendMessageCommand(std::string name, std::any body) {
    m_Controller.Execute({std::move(name), std::move(body), {}});
}

void Facade::AddManager(std::string_view name, engine::Handle<engine::Object> manager) {
    if (!Find(name)) m_Managers.insert_or_assign(std::string(name), std::move(manager));
}

void Facade::RemoveManager(std::string_view name) {
    engine::Destroy(FindManager<engine::Component>(name));
    m_Managers.erase(std::string(name));
}

engine::SceneObject& Facade::AppGameManager() {
    if (!m_GameManager) m_GameManager = engine::SceneObject::Find("AppMain");
    return *m_GameManager;
}

engine::Handle<engine::Object> Facade::Find(std::string_view name) const {
    const auto found = m_Managers.find(name);
    return found == m_Managers.end() ? nullptr : found->second;
}

AppFacade& AppFacade::Instance() {
    return base::Static<AppFacade>();
}

AppFacade::AppFacade() {
    RegisterCommand(kStartUp, [](const Message&) { CheckEnvironment(); });
}

void AppFacade::StartUp() {
    SendMessageCommand(kStartUp);
    RemoveMultiCommand({kStartUp});
}

}  // namespace adit::core
