#pragma once

#include <filesystem>

namespace adit::app {

/// One process's hold on its data folder: two that shared one would write the same files and lose each other's
/// preferences. The system lets go of it when the process ends, however it ends, so a killed game never leaves its
/// folder locked. A new program that this one becomes does not inherit it.
class DataFolderLock {
public:
    /// The file in the data folder that is locked.
    static constexpr const char* kFileName = "lock";

    /// Makes the folder when it is missing. Throws, naming the folder, when another process holds it.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int m_File = -1;
};

}  // namespace adit::app
