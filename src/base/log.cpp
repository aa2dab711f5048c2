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
    logger.log(level, line.trace.empty() ? line.message : line.message + '\n' + line.trace);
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
    {
        const std::lock_guard lock(m_Lock);
        if (!m_Enabled || (line.level == LogLevel::Debug && !m_ShowDebug)) return;
        if (m_Echo) Echo(line);
        if (std::this_thread::get_id() != m_MainThread) {
            m_FromOtherThreads.push_back(std::move(line));
            return;
        }
    }
    Deliver(line);
}

void LogHub::Deliver(const LogLine& line) {
    if (m_Delivering) return;
    m_Delivering = true;
    Received.RaiseGuarded(line);
    m_Delivering = false;
}

void LogHub::Pump() {
    std::vector<LogLine> lines;
    {
        const std::lock_guard lock(m_Lock);
        lines.swap(m_FromOtherThreads);
    }
    for (const LogLine& line : lines) Deliver(line);
}

}  // namespace adit::base
