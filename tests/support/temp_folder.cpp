/*
 * Makes a uniquely named folder under the system's temporary directory, writes files into it and
 * deletes it at the end.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>

#include "base/error.h"

namespace adit::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "adit-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw base::Error("cannot create {}", pattern);
    m_Path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::filesystem::path TempFolder::Write(const std::filesystem::path& relative, std::string_view content) const {
    // An absolute argument replaces m_Path here; TestEngine passes its package files that way.
    std::filesystem::path path = m_Path / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // The flush brings out a failure of the buffered write, and a file that did not open fails the
    // same test.
    if (!(file << content).flush()) throw base::Error("cannot write {}", path.string());
    return path;
}

}  // namespace adit::test
