/*
 * Hands each written line to the running application's LogHub, or echoes it to standard error when
 * FindStatic finds no hub. The hub's Accept adds the script's place, drops what is switched off,
 * echoes the rest and passes it on to the subscribers. Lines of the main thread are delivered at
 * once, while those of other threads wait in a queue until Pump. One lock guards the switches, the
 * queue and the table of repeats, and it is released before subscribers run.
 */
#include "base/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "base/statics.h"

namespace adit::base {
namespace {

spdlog::logger MakeLogger() {
    spdlog::logger logger("adit", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    logger.set_pattern("%H:%M:%S.%e [%l] %v");
    // What is shown is decided before a line gets here.
    logger.set_level(spdlog::level::trace);
    return logger;
}

void Echo(const LogLine& line) {
    static spdlog::logger logger = MakeLogger();
    const auto level = line.level == LogLevel::Debug     ? spdlog::level::debug
                       : line.level == LogLevel::Info    ? spdlog::level::info
                       : line.level == LogLevel::Warning ? spdlog::level::warn
                                                         : spdlog::level::err;
    // The text goes in as a value and not as a format, so braces in a message are written as they
    // stand.
    logger.log(level, line.trace.empty() ? line.message : line.message + '\n' + line.trace);
}

/// How long the repeats of an error are counted before a line says how many there were.
constexpr double kRepeatPeriod = 1;

bool IsError(LogLevel level) {
    return level == LogLevel::Error || level == LogLevel::Exception;
}

// All three parts must match for a repeat. Accept has put the script's place into the message by
// then, so the same error from two script lines is counted apart.
std::string KeyOf(const LogLine& line) {
    return fmt::format("{}\n{}\n{}", static_cast<int>(line.level), line.message, line.trace);
}

std::string_view FirstLine(std::string_view text) {
    return text.substr(0, text.find('\n'));
}

}  // namespace

void detail::LogListenerFailure(const std::exception& failure) {
    Log::Exception(failure);
}

void Log::Write(LogLevel level, std::string_view message, std::string_view trace) {
    LogLine line{level, std::string(message), std::string(trace)};
    if (LogHub* hub = FindStatic<LogHub>())
        hub->Accept(std::move(line));
    else if (level != LogLevel::Debug)
        Echo(line);
}

void Log::Exception(const std::exception& failure, std::string_view where) {
    Write(LogLevel::Exception, where.empty() ? failure.what() : fmt::format("{}: {}", where, failure.what()),
          TraceOf(failure));
}

LogHub& LogHub::Instance() {
    return Static<LogHub>();
}

LogHub::~LogHub() {
    const std::lock_guard lock(m_Lock);
    // With `all`, counts are written even when their second is not over yet.
    if (m_Clock) CountRepeats(m_Clock(), /*all=*/true);
}

void LogHub::SetClock(std::function<double()> seconds) {
    const std::lock_guard lock(m_Lock);
    // The clock is called with m_Lock held, so it must not write to the log itself.
    m_Clock = std::move(seconds);
}

void LogHub::SetEnabled(bool enabled) {
    const std::lock_guard lock(m_Lock);
    m_Enabled = enabled;
}

bool LogHub::IsEnabled() const {
    const std::lock_guard lock(m_Lock);
    return m_Enabled;
}

void LogHub::SetEcho(bool echo) {
    const std::lock_guard lock(m_Lock);
    m_Echo = echo;
}

void LogHub::SetShowDebug(bool show) {
    const std::lock_guard lock(m_Lock);
    m_ShowDebug = show;
}

void LogHub::Accept(LogLine line) {
    // The thread is compared before m_Origin is touched, because the lock does not guard m_Origin.
    if (line.level >= LogLevel::Warning && line.trace.empty() && std::this_thread::get_id() == m_MainThread &&
        m_Origin) {
        if (auto origin = m_Origin()) {
            line.message = origin->first + ": " + line.message;
            line.trace = std::move(origin->second);
        }
    }
    {
        const std::lock_guard lock(m_Lock);
        if (!m_Enabled || (line.level == LogLevel::Debug && !m_ShowDebug)) return;
        // A repeat is only kept from the echo and still goes on to the subscribers. With the echo
        // off, IsRepeat is not asked and nothing is counted.
        if (m_Echo && !(m_Clock && IsRepeat(line, m_Clock()))) Echo(line);
        if (std::this_thread::get_id() != m_MainThread) {
            m_FromOtherThreads.push_back(std::move(line));
            return;
        }
    }
    Deliver(line);
}

void LogHub::Deliver(const LogLine& line) {
    // A line that a subscriber writes comes back here through Accept, and without this check could
    // recurse without end.
    if (m_Delivering) return;
    m_Delivering = true;
    Received.RaiseGuarded(line);
    m_Delivering = false;
}

void LogHub::Pump() {
    std::vector<LogLine> lines;
    {
        const std::lock_guard lock(m_Lock);
        // The swap keeps the lock short. Lines that arrive during delivery wait for the next Pump.
        lines.swap(m_FromOtherThreads);
        if (m_Clock && !m_Repeats.empty()) CountRepeats(m_Clock(), /*all=*/false);
    }
    for (const LogLine& line : lines) Deliver(line);
}

bool LogHub::IsRepeat(const LogLine& line, double now) {
    if (!IsError(line.level)) return false;
    // Inserts only a new key. For the same error at 0.0, 0.4 and 1.0 s, the first is written in
    // full, the second is counted, and the third gives "2 more times in 1.0 s".
    const auto [entry, first] = m_Repeats.try_emplace(
        KeyOf(line), Repeats{.level = line.level, .firstLine = std::string(FirstLine(line.message)), .writtenAt = now});
    if (first) return false;
    Repeats& repeats = entry->second;
    ++repeats.count;
    if (now - repeats.writtenAt >= kRepeatPeriod) WriteCount(repeats, now);
    return true;
}

void LogHub::WriteCount(Repeats& repeats, double now) {
    const std::string times = repeats.count == 1 ? "once more" : fmt::format("{} more times", repeats.count);
    Echo({repeats.level, fmt::format("{} in {:.1f} s: {}", times, now - repeats.writtenAt, repeats.firstLine)});
    repeats.writtenAt = now;
    repeats.count = 0;
}

// An entry with repeats is written and kept for another period; one whose period passed without a
// repeat is erased.
void LogHub::CountRepeats(double now, bool all) {
    for (auto entry = m_Repeats.begin(); entry != m_Repeats.end();) {
        Repeats& repeats = entry->second;
        const bool due = now - repeats.writtenAt >= kRepeatPeriod;
        if (repeats.count > 0 && (all || due)) {
            WriteCount(repeats, now);
            ++entry;
        } else if (due) {
            // It has stopped, and is written in full when it comes back.
            entry = m_Repeats.erase(entry);
        } else {
            ++entry;
        }
    }
}

}  // namespace adit::base
