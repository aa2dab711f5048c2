#pragma once

#include <fstream>

#include "base/json.h"
#include "engine/application.h"

namespace adit::test {

/// The lines that a desktop SDK of the running application has written to that file.
inline std::vector<std::string> JournalLines(std::string_view fileName) {
    std::ifstream file(engine::Application::Instance().Options().dataFolder / "device" / fileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

/// What the analytics plugin was handed, each as its action, its event and its channels with blanks between them.
inline std::vector<std::string> TrackedEvents() {
    std::vector<std::string> events;
    for (const std::string& line : JournalLines("analytics.jsonl")) {
        const base::JsonValue json = base::JsonValue::Parse(line, "analytics.jsonl");
        events.push_back(json["action"].Text() + ' ' + json["event"].Text() + ' ' + json["channels"].Text());
    }
    return events;
}

}  // namespace adit::test
