#include "core/controller.h"

#include <algorithm>

#include "base/statics.h"
#include "core/base.h"

namespace adit::core {

Controller& Controller::Instance() {
    return base::Static<Controller>();
}

void Controller::RegisterCommand(std::string name, Command command) {
    const std::lock_guard lock(m_Lock);
    m_Commands.insert_or_assign(std::move(name), std::move(command));
}

void Controller::RemoveCommand(const std::string& name) {
    const std::lock_guard lock(m_Lock);
    m_Commands.erase(name);
}

bool Controller::HasCommand(std::string_view name) const {
    const std::lock_guard lock(m_Lock);
    return m_Commands.contains(name);
}

void Controller::RegisterView(View& view, const std::vector<std::string>& names) {
    const std::lock_guard lock(m_Lock);
    std::erase_if(m_Interests, [](const Interest& interest) { return !interest.view; });
    for (const std::string& name : names) {
        const Interest interest{view, name};
        if (std::find(m_Interests.begin(), m_Interests.end(), interest) == m_Interests.end())
            m_Interests.push_back(interest);
    }
}

void Controller::RemoveView(View& view, const std::vector<std::string>& names) {
    const std::lock_guard lock(m_Lock);
    for (const std::string& name : names) std::erase(m_Interests, Interest{view, name});
}

void Controller::Execute(const Message& message) {
    Command command;
    std::vector<engine::Handle<View>> views;
    {
        const std::lock_guard lock(m_Lock);
        if (const auto found = m_Commands.find(message.name); found != m_Commands.end()) command = found->second;
        for (const Interest& interest : m_Interests)
            if (interest.name == message.name) views.push_back(interest.view);
    }
    if (command) return command(message);
    for (const engine::Handle<View>& view : views)
        if (view) view->OnMessage(message);
}

}  // namespace adit::core
