#pragma once

#include <string>

namespace adit::engine {

/// The system's clipboard while a window is open; otherwise a text in memory.
struct Clipboard {
    static std::string Text();
    static void SetText(const std::string& text);
};

}  // namespace adit::engine
