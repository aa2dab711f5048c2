#pragma once

#include <mutex>

#include "core/base.h"
#include "script/util.h"

namespace adit::game {

/// Speaks to the script module "Network", and carries socket events from any thread to the facade. The game's own
/// traffic goes through the sessions instead.
class NetworkManager final : public core::Manager {
public:
    static constexpr std::string_view kName = "NetworkManager";

    /// The body of the facade message "DispatchMessage".
    struct Event {
        int id;
        base::Bytes buffer;
    };

    void OnInit() const { CallMethod("Start"); }
    void Unload() const { CallMethod("Unload"); }

    lua::ScriptValues CallMethod(std::string_view function, std::span<const lua::ScriptValue> args = {}) const {
        return script::Util::CallMethodWith("Network", function, args);
    }

    /// From any thread. The event is sent in the next frame.
    void AddEvent(int id, base::Bytes buffer);

private:
    void OnFrame() override;
    void OnDestroy() override;

    std::mutex m_Lock;
    std::vector<Event> m_Events;
};

}  // namespace adit::game
