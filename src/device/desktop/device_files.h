#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace adit::device {

/// A JSON object of texts.
std::string TextsToJson(const std::map<std::string, std::string>& texts);

/// Texts by key that an SDK keeps in a file of the data folder's "device" folder. A change is on disk before it counts,
/// and one that cannot be written is an error. A damaged file is set aside under another name.
class DeviceRecords {
public:
    explicit DeviceRecords(std::string_view fileName);

    std::optional<std::string> Find(const std::string& key);
    void Set(const std::string& key, std::string value);
    void Erase(const std::string& key);

private:
    using Texts = std::map<std::string, std::string>;

    const Texts& Loaded();
    void Replace(Texts texts);

    std::filesystem::path m_File;
    std::optional<Texts> m_Texts;
};

/// A file in the same folder that grows by a line for everything that an SDK would upload.
class DeviceJournal {
public:
    explicit DeviceJournal(std::string_view fileName);

    /// A line that cannot be written is lost, with one warning: an error line would be reported as an event in turn.
    void Append(std::string line);

private:
    std::filesystem::path m_File;
    std::ofstream m_Stream;
    bool m_Warned = false;
};

}  // namespace adit::device
