/*
 * Puts the kit's tag before each message and passes it to the program's log, unless the shared
 * switch is off.
 */
#include "kits/analytics/sdk_logger.h"

#include "base/log.h"
#include "base/statics.h"

namespace adit::kits {
namespace {

struct Switch {
    std::atomic<bool> logEnable = true;
};

// A call with no pieces writes nothing. The message is put together only after both tests, so a
// silenced log costs no string building.
void Write(base::LogLevel level, SDKLogger::Pieces pieces) {
    if (pieces.size() > 0 && base::Static<Switch>().logEnable) base::Log::Write(level, SDKLogger::BuildMsg(pieces));
}

}  // namespace

void SDKLogger::SetLogEnable(bool enable) {
    base::Static<Switch>().logEnable = enable;
}

void SDKLogger::Log(Pieces pieces) {
    Write(base::LogLevel::Info, pieces);
}

void SDKLogger::LogWarning(Pieces pieces) {
    Write(base::LogLevel::Warning, pieces);
}

void SDKLogger::LogError(Pieces pieces) {
    Write(base::LogLevel::Error, pieces);
}

// Joins the pieces without separators: "a" and "b" give "[BI SDK] ab". The substitute text is for
// direct callers, as Write drops an empty list earlier.
std::string SDKLogger::BuildMsg(Pieces pieces) {
    std::string message(TAG);
    if (pieces.size() == 0) message += "no log message";
    for (const std::string_view piece : pieces) message += piece;
    return message;
}

}  // namespace adit::kits
