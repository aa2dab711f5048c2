#include "device/desktop/device_files.h"

#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/application.h"

namespace adit::device {
namespace {

std::filesystem::path PathOf(std::string_view fileName) {
    return engine::Application::Instance().Options().dataFolder / "device" / fileName;
}

}  // namespace

std::string TextsToJson(const std::map<std::string, std::string>& texts) {
    std::string members;
    for (const auto& [key, value] : texts)
        members += fmt::format("{}{}: {}", members.empty() ? "" : ", ", base::JsonQuote(key), base::JsonQuote(value));
    return '{' + members + '}';
}

DeviceRecords::DeviceRecords(std::string_view fileName) : m_File(PathOf(fileName)) {}

const DeviceRecords::Texts& DeviceRecords::Loaded() {
    if (m_Texts) return *m_Texts;
    if (!std::filesystem::exists(m_File)) return m_Texts.emplace();

    const base::Bytes content = base::ReadFile(m_File);
    try {
        Texts texts;
        for (const auto& [key, value] : base::JsonValue::Parse(content, m_File.string()).Members())
            texts[key] = value.Text();
        return m_Texts.emplace(std::move(texts));
    } catch (const base::Error& failure) {
        const std::string aside = m_File.string() + ".damaged";
        std::filesystem::rename(m_File, aside);
        m_Texts.emplace();
        base::Log::Error("{}; it is kept as {}", failure.what(), aside);
        return *m_Texts;
    }
}

std::optional<std::string> DeviceRecords::Find(const std::string& key) {
    const auto found = Loaded().find(key);
    if (found == m_Texts->end()) return std::nullopt;
    return found->second;
}

void DeviceRecords::Set(const std::string& key, std::string value) {
    Texts texts = Loaded();
    texts[key] = std::move(value);
    Replace(std::move(texts));
}

void DeviceRecords::Erase(const std::string& key) {
    Texts texts = Loaded();
    texts.erase(key);
    Replace(std::move(texts));
}

void DeviceRecords::Replace(Texts texts) {
    if (texts == m_Texts) return;
    base::WriteFileAtomically(m_File, TextsToJson(texts) + '\n');
    m_Texts = std::move(texts);
}

DeviceJournal::DeviceJournal(std::string_view fileName) : m_File(PathOf(fileName)) {}

void DeviceJournal::Append(std::string line) {
    if (!m_Stream.is_open()) {
        std::error_code ignored;
        std::filesystem::create_directories(m_File.parent_path(), ignored);
        m_Stream.open(m_File, std::ios::app | std::ios::binary);
    }
    line += '\n';
    if (m_Stream << line << std::flush) return;

    m_Stream.close();
    if (!std::exchange(m_Warned, true)) base::Log::Warning("cannot write {}", m_File.string());
}

}  // namespace adit::device
