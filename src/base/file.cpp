#include "base/file.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "base/error.h"

namespace adit::base {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(std::string_view action, const fs::path& path) {
    throw Error("cannot {} {}: {}", action, path.string(), std::generic_category().message(errno));
}

class Descriptor {
public:
    Descriptor(const fs::path& path, int flags) : m_Path(path), m_Value(open(path.c_str(), flags | O_CLOEXEC, 0644)) {
        if (m_Value < 0) Fail("open", path);
    }
    Descriptor(const Descriptor&) = delete;
    ~Descriptor() { close(m_Value); }

    size_t Read(char* buffer, size_t size) const {
        for (;;) {
            const ssize_t count = read(m_Value, buffer, size);
            if (count >= 0) return static_cast<size_t>(count);
            if (errno != EINTR) Fail("read", m_Path);
        }
    }

    void Write(BytesView bytes) const {
        while (!bytes.empty()) {
            const ssize_t count = write(m_Value, bytes.data(), bytes.size());
            if (count < 0 && errno != EINTR) Fail("write", m_Path);
            if (count > 0) bytes.remove_prefix(static_cast<size_t>(count));
        }
    }

    void Sync() const {
        if (fsync(m_Value) != 0 && errno != EINVAL) Fail("sync", m_Path);
    }

private:
    fs::path m_Path;
    int m_Value;
};

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : ".";
}

using SyncWatcher = std::function<void(const fs::path&, bool)>;

// Set by a test before the syncs that it watches, and only read by them.
SyncWatcher& Watcher() {
    static SyncWatcher watcher;
    return watcher;
}

}  // namespace

Bytes ReadFile(const fs::path& path) {
    Bytes bytes;
    ReadFileInPieces(path, [&](BytesView piece) { bytes += piece; });
    return bytes;
}

void ReadFileInPieces(const fs::path& path, const std::function<void(BytesView)>& take) {
    constexpr size_t kPieceSize = 64 * 1024;
    const Descriptor file(path, O_RDONLY);
    const std::unique_ptr<char[]> buffer(new char[kPieceSize]);
    while (const size_t count = file.Read(buffer.get(), kPieceSize)) take({buffer.get(), count});
}

void WriteFileAtomically(const fs::path& path, BytesView bytes) {
    fs::create_directories(FolderOf(path));
    const fs::path draft = path.string() + ".writing";
    try {
        Descriptor(draft, O_WRONLY | O_CREAT | O_TRUNC).Write(bytes);
        ReplaceFile(draft, path);
    } catch (...) {
        unlink(draft.c_str());
        throw;
    }
}

void CheckCanWrite(const fs::path& path) {
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) {
        errno = EISDIR;
        Fail("write", path);
    }
    const fs::path draft = path.string() + ".writing";
    const int probe = open(draft.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (probe < 0) Fail("write", path);
    close(probe);
    unlink(draft.c_str());
}

void ReplaceFile(const fs::path& finished, const fs::path& target) {
    Sync(finished, false);
    fs::create_directories(FolderOf(target));
    if (rename(finished.c_str(), target.c_str()) != 0) Fail("replace", target);
    Sync(FolderOf(target), true);
}

void Sync(const fs::path& path, bool folder) {
    if (const SyncWatcher& watcher = Watcher()) watcher(path, folder);
    Descriptor(path, folder ? O_RDONLY | O_DIRECTORY : O_RDONLY).Sync();
}

void WatchSyncs(std::function<void(const fs::path&, bool)> watcher) {
    Watcher() = std::move(watcher);
}

bool StaysInside(std::string_view relativePath) {
    if (relativePath.find('\0') != std::string_view::npos) return false;
    std::string portable(relativePath);
    std::replace(portable.begin(), portable.end(), '\\', '/');
    for (const std::string_view form : {relativePath, std::string_view(portable)}) {
        const fs::path path = fs::path(form).lexically_normal();
        if (path.empty() || path.is_absolute() || *path.begin() == ".." || path == ".") return false;
    }
    return true;
}

}  // namespace adit::base
