#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/error.h"
#include "base/event.h"

namespace adit::base {

enum class LogLevel { Debug, Info, Warning, Error, Exception };

struct LogLine {
    LogLevel level;
    std::string message;
    std::string trace;
};

/// The log. Any thread may write; a line reaches standard error at once. With one argument the text stands as it is;
/// with more it is a format. Debug lines are dropped unless the running application shows them.
struct Log {
    static void Write(LogLevel level, std::string_view message, std::string_view trace = {});

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    /// `where`, when given, goes before the failure's message.
    static void Exception(const std::exception& failure, std::string_view where = {});

    template <class First, class... Rest>
    static void Debug(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
        Debug(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
    }
    template <class First, class... Rest>
    static void Info(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
        Info(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
    }
    template <class First, class... Rest>
    static void Warning(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
        Warning(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
    }
    template <class First, class... Rest>
    static void Error(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
        Error(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
    }
};

/// Runs the function as a boundary: its failure is logged and goes no further. True when it did not fail.
template <class Function>
bool Guarded(Function&& function) {
    try {
        function();
        return true;
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        return false;
    }
}

/// The running application's side of the log: its switches and its subscribers.
class LogHub {
public:
    static LogHub& Instance();

    /// Raised on the main thread: at once for its own lines, in the next frame for those of other threads.
    /// A line that a subscriber writes is not raised.
    Event<const LogLine&> Received;

    /// While off, lines are dropped.
    void SetEnabled(bool enabled);
    bool IsEnabled() const;

    /// While off, lines only reach the subscribers.
    void SetEcho(bool echo);

    /// While off, which it is at first, debug lines are dropped.
    void SetShowDebug(bool show);

    /// Raises the lines that other threads wrote.
    void Pump();

private:
    friend struct Log;

    void Accept(LogLine line);
    void Deliver(const LogLine& line);

    const std::thread::id m_MainThread = std::this_thread::get_id();
    bool m_Delivering = false;
    mutable std::mutex m_Lock;
    bool m_Enabled = true;
    bool m_Echo = true;
    bool m_ShowDebug = false;
    std::vector<LogLine> m_FromOtherThreads;
};

}  // namespace adit::base
