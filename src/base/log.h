#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/error.h"
#include "base/event.h"
#include "base/text.h"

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
///
/// The same error, from the same place, is written in full once; while it goes on, a line a second counts its repeats.
/// The subscribers hear each one.
class LogHub {
public:
    static LogHub& Instance();

    LogHub() = default;
    LogHub(const LogHub&) = delete;

    /// Writes the repeats still to be counted.
    ~LogHub();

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

    /// Seconds that never go back, from any thread: what tells a repeat within a second. Until it is set, every line is
    /// written in full.
    void SetClock(std::function<double()> seconds);

    /// Raises the lines that other threads wrote, and counts the repeats of errors that have stopped.
    void Pump();

    /// Where a script called the host from, for a line that the host writes on the main thread while it serves the
    /// call: the place, such as "Game.lua:12", and the script's traceback from there. Nothing when no script calls.
    using Origin = std::function<std::optional<std::pair<std::string, std::string>>()>;

    /// The origin is asked only for a warning or an error that carries no traceback of its own, which then gets the
    /// place before its message and the script's traceback.
    void SetOrigin(Origin origin) { m_Origin = std::move(origin); }

private:
    friend struct Log;

    /// An error that has been written in full, and how often it came again since a line last said so.
    struct Repeats {
        LogLevel level;
        std::string firstLine;
        double writtenAt = 0;
        int count = 0;
    };

    void Accept(LogLine line);
    void Deliver(const LogLine& line);

    // These hold the lock.
    bool IsRepeat(const LogLine& line, double now);
    static void WriteCount(Repeats& repeats, double now);
    void CountRepeats(double now, bool all);

    const std::thread::id m_MainThread = std::this_thread::get_id();
    bool m_Delivering = false;
    mutable std::mutex m_Lock;
    bool m_Enabled = true;
    bool m_Echo = true;
    bool m_ShowDebug = false;
    std::vector<LogLine> m_FromOtherThreads;
    std::function<double()> m_Clock;
    TextMap<Repeats> m_Repeats;

    // Used on the main thread alone.
    Origin m_Origin;
};

}  // namespace adit::base
