#pragma once

#include <any>
#include <vector>

#include "base/callback.h"

namespace adit::game {

using HandlerEvent = base::Callback<void(const std::any&)>;

/// A list of handlers without duplicates. Unlike base::Event, it runs a handler that is added during a pass in that
/// same pass.
class EventBase {
public:
    /// An empty handler is ignored, and so is one that is in the list.
    void AddEvent(HandlerEvent handler);
    void DelEvent(const HandlerEvent& handler);

    /// A handler's failure ends the pass and goes to the caller.
    void Execute(const std::any& param) const;

private:
    std::vector<HandlerEvent> m_HandlerStore;
};

}  // namespace adit::game
