#pragma once

#include <any>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/text.h"
#include "engine/object.h"

namespace adit::core {

class View;

struct Message {
    std::string name;
    std::any body;
    std::string type;
};

/// What runs for a named message.
using Command = std::function<void(const Message&)>;

/// Routes a message to the command of its name or, when there is none, to the views that registered the name.
class Controller {
public:
    static Controller& Instance();

    void RegisterCommand(std::string name, Command command);
    void RemoveCommand(const std::string& name);
    bool HasCommand(std::string_view name) const;

    void RegisterView(View& view, const std::vector<std::string>& names);
    void RemoveView(View& view, const std::vector<std::string>& names);

    void Execute(const Message& message);

private:
    struct Interest {
        engine::Handle<View> view;
        std::string name;

        bool operator==(const Interest&) const = default;
    };

    mutable std::mutex m_Lock;
    base::TextMap<Command> m_Commands;
    std::vector<Interest> m_Interests;
};

}  // namespace adit::core
