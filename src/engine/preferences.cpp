/*
 * Keeps the preferences in a map that is filled from the file on construction and written back by
 * Save. The file is a JSON array with one object per key, holding the key and a "text", "int" or
 * "float" field that tells the kind. Read and Save must agree on this form. Setters change the map
 * and mark it as changed; until Save runs, the file keeps its former content.
 */
#include "engine/preferences.h"

#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "base/statics.h"
#include "engine/application.h"

namespace adit::engine {
namespace {

// Keys and texts may be any bytes, which JSON cannot hold as they are.
std::string Quoted(std::string_view bytes) {
    // The quotation mark, the backslash and the percent sign are absent from the list, so the
    // result needs no JSON escapes and decodes without ambiguity.
    return '"' + base::PercentEncode(bytes, " !#$&'()*+,/:;<=>?@[]^`{|}") + '"';
}

}  // namespace

Preferences& Preferences::Instance() {
    return base::Static<Preferences>();
}

Preferences::Preferences() : m_File(Application::Instance().Options().dataFolder / "preferences.json") {
    // With an error code the check does not throw; a file whose existence cannot be determined is
    // treated as absent.
    std::error_code unreachable;
    if (!std::filesystem::exists(m_File, unreachable)) return;
    try {
        Read();
    } catch (const std::exception& failure) {
        // Read fills the map as it goes, so a failure midway would otherwise leave the first
        // entries in place.
        m_Values.clear();
        SetAside(failure.what());
    }
}

void Preferences::Read() {
    for (const base::JsonValue& entry : base::JsonValue::Parse(base::ReadFile(m_File), m_File.string()).Items()) {
        // If a key occurs twice, the later entry wins.
        Value& value = m_Values[base::PercentDecode(entry["key"].Text())];
        if (const auto text = entry.Find("text")) {
            value = base::PercentDecode(text->Text());
        } else if (const auto integer = entry.Find("int")) {
            value = integer->Int();
        } else {
            // Save writes floats as texts, so they are parsed from a text here. An entry with
            // neither "text" nor "int" is taken for a float.
            const auto number = base::ParseNumber<float>(entry["float"].Text());
            if (!number) entry.Fail("expected a number");
            value = *number;
        }
    }
}

void Preferences::SetAside(std::string_view reason) {
    std::error_code error;
    std::filesystem::path aside = m_File.string() + ".damaged";
    // Takes the first free name, ".damaged", then ".damaged2", ".damaged3" and so on, so files set
    // aside earlier are kept.
    for (int n = 2; std::filesystem::exists(aside, error); ++n) aside = fmt::format("{}.damaged{}", m_File.string(), n);
    std::filesystem::rename(m_File, aside, error);
    if (error)
        base::Log::Error("the preferences are damaged ({}) and cannot be set aside: {}", reason, error.message());
    else
        base::Log::Error("the preferences are damaged ({}) and were set aside as {}", reason, aside.string());
}

template <class T>
T Preferences::Get(std::string_view key, T fallback) const {
    // The map's transparent comparison finds a view without building a string.
    const auto found = m_Values.find(key);
    // get_if gives null when the value is of another kind, so an integer read as a float yields
    // the fallback, not a converted number.
    const T* value = found == m_Values.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string fallback) const {
    return Get(key, std::move(fallback));
}

int32_t Preferences::GetInt(std::string_view key, int32_t fallback) const {
    return Get(key, fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    return Get(key, fallback);
}

void Preferences::Set(std::string key, Value value) {
    m_Values.insert_or_assign(std::move(key), std::move(value));
    // Set even if the value is the same as before.
    m_Changed = true;
}

void Preferences::Save() {
    if (!m_Changed) return;
    std::string entries;
    for (const auto& [key, value] : m_Values) {
        // The comma goes before an entry, and the first has none. A float 0.5 under "volume"
        // becomes {"key": "volume", "float": "0.5"} on a line of its own.
        entries += fmt::format("{}\n  {{\"key\": {}, ", entries.empty() ? "" : ",", Quoted(key));
        if (const auto* text = std::get_if<std::string>(&value))
            entries += fmt::format("\"text\": {}}}", Quoted(*text));
        else if (const auto* integer = std::get_if<int32_t>(&value))
            entries += fmt::format("\"int\": {}}}", *integer);
        else  // as a text, so that infinities survive
            entries += fmt::format("\"float\": \"{}\"}}", std::get<float>(value));
    }
    base::WriteFileAtomically(m_File, '[' + entries + "\n]\n");
    // Reached only when the write did not throw, so after a failure the next Save tries again.
    m_Changed = false;
}

}  // namespace adit::engine
