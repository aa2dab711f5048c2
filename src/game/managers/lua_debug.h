#pragma once

#include "base/log.h"
#include "script/util.h"

namespace adit::game {

/// Logs what the script function `Log.GetTraceback` answers, a line for each value.
class LuaDebug {
public:
    static void LogTraceback() { Write(base::LogLevel::Info); }
    static void LogErrorTraceback() { Write(base::LogLevel::Error); }

private:
    static void Write(base::LogLevel level) {
        for (const lua::ScriptValue& value : script::Util::CallMethod("Log", "GetTraceback"))
            base::Log::Write(level, value.ToText());
    }
};

}  // namespace adit::game
