#pragma once

#include <filesystem>
#include <string_view>

namespace adit::test {

/// A fresh folder that is removed, with all in it, when this goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return m_Path / relative; }

    /// Creates the folders on the way.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view content) const;

private:
    std::filesystem::path m_Path;
};

}  // namespace adit::test
