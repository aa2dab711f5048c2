#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"

namespace adit::device {

/// A component that native plugins reach by the name of its scene object.
class MessageReceiver : public engine::Component {
public:
    /// False when it has no method of that name.
    virtual bool Receive(std::string_view method, const std::string& text) = 0;
};

/// From any thread: hands the text, in the next frame, to the receivers on the active scene object of that name.
/// When nobody takes it there is a warning.
void SendMessageTo(std::string objectName, std::string method, std::string text);

}  // namespace adit::device
