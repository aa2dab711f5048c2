#include "app/data_folder_lock.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/error.h"
#include "base/log.h"

namespace adit::app {
namespace {

/// The process id that the holder wrote, for the user who looks for it; empty when the file holds anything else.
std::string HolderOf(int file) {
    char text[16] = {};
    const ssize_t length = pread(file, text, sizeof text, 0);
    if (length <= 0 || length == sizeof text) return {};
    const std::string id(text, static_cast<size_t>(length));
    return id.find_first_not_of("0123456789") == std::string::npos ? id : std::string();
}

bool IsWritingRefused(int cause) {
    return cause == EROFS || cause == EACCES || cause == EPERM;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code error;
    create_directories(folder, error);
    if (error) throw base::Error("{}: cannot make the data folder: {}", folder.string(), error.message());

    const std::filesystem::path path = folder / kFileName;
    // A link there is not followed: it could make a file anywhere.
    m_File = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A folder that cannot be written is locked all the same: the game plays what is installed. Without a lock file
    // there, the folder itself is what is locked.
    if (m_File < 0 && IsWritingRefused(errno)) {
        m_File = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (m_File < 0 && errno == ENOENT) m_File = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    // So is one whose lock file is taken by something else, which is left as it is.
    if (m_File < 0 && (errno == EISDIR || errno == ELOOP)) {
        base::Log::Error("{}: {} is not a file ({}), so the data folder itself is locked", folder.string(),
                         path.string(), std::strerror(errno));
        m_File = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (m_File < 0) throw base::Error("{}: cannot open {}: {}", folder.string(), path.string(), std::strerror(errno));
    if (flock(m_File, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        const std::string holder = cause == EWOULDBLOCK ? HolderOf(m_File) : std::string();
        close(m_File);
        if (cause != EWOULDBLOCK)
            throw base::Error("{}: cannot lock {}: {}", folder.string(), path.string(), std::strerror(cause));
        throw base::Error("{}: the data folder is in use by another process{}; give another with --data",
                          folder.string(), holder.empty() ? "" : " (" + holder + ")");
    }

    // The id only helps whoever finds the folder in use; the lock holds without it.
    const std::string id = std::to_string(getpid());
    [[maybe_unused]] const bool noted =
        ftruncate(m_File, 0) == 0 && pwrite(m_File, id.data(), id.size(), 0) == static_cast<ssize_t>(id.size());
}

DataFolderLock::~DataFolderLock() {
    close(m_File);
}

}  // namespace adit::app
