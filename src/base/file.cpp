#include "base/file.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace adit::base {
namespace {

namespace fs = std::filesystem;

using FileWatcher = std::function<void(const FileChange&)>;

// Set by a test before the changes that it watches, and only read by them.
FileWatcher& Watcher() {
    static FileWatcher watcher;
    return watcher;
}

using FileFailure = std::function<int(FileCall, const fs::path&)>;

// Likewise.
FileFailure& Failure() {
    static FileFailure failure;
    return failure;
}

/// 0, or the error that a test has the call fail with.
int InjectedError(FileCall call, const fs::path& path) {
    const FileFailure& failure = Failure();
    return failure ? failure(call, path) : 0;
}

void Tell(FileChange::Kind kind, const fs::path& path, const fs::path& target = {}) {
    if (const FileWatcher& watcher = Watcher()) watcher({kind, path, target});
}

[[noreturn]] void Fail(std::string_view action, const fs::path& path, int code = errno) {
    throw FileError(action, path, code);
}

/// Gives -1 with errno set, as open() does.
int Open(const fs::path& path, int flags) {
    for (;;) {
        const int descriptor = open(path.c_str(), flags | O_CLOEXEC, 0644);
        if (descriptor >= 0 || errno != EINTR) return descriptor;
    }
}

void WriteAll(int descriptor, BytesView bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t count = write(descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno != EINTR) Fail("write", path);
        if (count > 0) bytes.remove_prefix(static_cast<size_t>(count));
    }
}

void SyncDescriptor(int descriptor, const fs::path& path) {
    // A file system that cannot sync has not put the bytes on the disk either.
    while (fsync(descriptor) != 0)
        if (errno != EINTR) Fail("sync", path);
}

/// Closing may be when a write is found to have failed.
void Close(int descriptor, const fs::path& path) {
    if (close(descriptor) != 0 && errno != EINTR) Fail("close", path);
}

class Reader {
public:
    explicit Reader(const fs::path& path) : m_Path(path) {
        if (const int injected = InjectedError(FileCall::Read, path)) Fail("open", path, injected);
        m_Value = Open(path, O_RDONLY);
        if (m_Value < 0) Fail("open", path);
    }
    Reader(const Reader&) = delete;
    ~Reader() { close(m_Value); }

    size_t Read(char* buffer, size_t size) const {
        for (;;) {
            const ssize_t count = read(m_Value, buffer, size);
            if (count >= 0) return static_cast<size_t>(count);
            if (errno != EINTR) Fail("read", m_Path);
        }
    }

private:
    fs::path m_Path;
    int m_Value = -1;
};

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : ".";
}

/// Of the link itself, or with `follow` of what it leads to.
std::optional<struct stat> StatusOf(const fs::path& path, bool follow = false) {
    struct stat status {};
    const int injected = InjectedError(FileCall::Look, path);
    if (injected == 0 && (follow ? stat(path.c_str(), &status) : lstat(path.c_str(), &status)) == 0) return status;
    const int code = injected != 0 ? injected : errno;
    // A file where a folder of the path goes holds nothing either.
    if (code == ENOENT || code == ENOTDIR) return std::nullopt;
    Fail("read", path, code);
}

}  // namespace

FileError::FileError(std::string_view action, const fs::path& path, int code)
    : Error("cannot {} {}: {}", action, path.string(), std::generic_category().message(code)), m_Code(code) {}

bool FileError::IsDamage() const {
    return m_Code == EIO || m_Code == EBADMSG || m_Code == EUCLEAN;
}

Bytes ReadFile(const fs::path& path) {
    Bytes bytes;
    ReadFileInPieces(path, [&](BytesView piece) { bytes += piece; });
    return bytes;
}

void ReadFileInPieces(const fs::path& path, const std::function<void(BytesView)>& take) {
    constexpr size_t kPieceSize = 64 * 1024;
    const Reader file(path);
    const std::unique_ptr<char[]> buffer(new char[kPieceSize]);
    while (const size_t count = file.Read(buffer.get(), kPieceSize)) take({buffer.get(), count});
}

Draft::Draft(fs::path target) : m_Target(std::move(target)), m_Name(NameFor(m_Target)) {
    MakeFolders(FolderOf(m_Target));
    m_Descriptor = Open(m_Name, O_WRONLY | O_CREAT | O_EXCL);
    // One process holds the data folder at a time, so a draft found there was left by one that died.
    if (m_Descriptor < 0 && errno == EEXIST && unlink(m_Name.c_str()) == 0)
        m_Descriptor = Open(m_Name, O_WRONLY | O_CREAT | O_EXCL);
    if (m_Descriptor < 0) Fail("write", m_Target);
    Tell(FileChange::Kind::Create, m_Name);
}

Draft::~Draft() {
    if (m_Descriptor < 0) return;
    close(m_Descriptor);
    unlink(m_Name.c_str());
}

void Draft::Write(BytesView bytes) {
    WriteAll(m_Descriptor, bytes, m_Name);
    Tell(FileChange::Kind::Write, m_Name);
}

void Draft::Commit() {
    SyncDescriptor(m_Descriptor, m_Name);
    Tell(FileChange::Kind::SyncFile, m_Name);
    Close(std::exchange(m_Descriptor, -1), m_Name);
    try {
        Rename(m_Name, m_Target);
    } catch (...) {
        unlink(m_Name.c_str());
        throw;
    }
    Sync(FolderOf(m_Target), true);
}

fs::path Draft::NameFor(const fs::path& target) {
    return target.string() + ".writing";
}

void WriteFileAtomically(const fs::path& path, BytesView bytes) {
    Draft draft(path);
    draft.Write(bytes);
    draft.Commit();
}

void CheckCanWrite(const fs::path& path) {
    if (const std::optional<struct stat> status = StatusOf(path); status && S_ISDIR(status->st_mode))
        Fail("write", path, EISDIR);
    // A name of its own, so that a draft of the same file that is being written is left alone.
    const fs::path probe = Draft::NameFor(path.string() + ".probe");
    const int descriptor = Open(probe, O_WRONLY | O_CREAT | O_EXCL);
    if (descriptor < 0 && errno != EEXIST) Fail("write", path);
    if (descriptor >= 0) close(descriptor);
    unlink(probe.c_str());
}

void Sync(const fs::path& path, bool folder) {
    const int descriptor = Open(path, folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (descriptor < 0) Fail("sync", path);
    try {
        SyncDescriptor(descriptor, path);
    } catch (...) {
        close(descriptor);
        throw;
    }
    close(descriptor);
    Tell(folder ? FileChange::Kind::SyncFolder : FileChange::Kind::SyncFile, path);
}

void MakeFolder(const fs::path& path) {
    // What is already there is not a folder, or it would not be made.
    if (mkdir(path.c_str(), 0755) != 0) Fail("make the folder", path, errno == EEXIST ? ENOTDIR : errno);
    Tell(FileChange::Kind::MakeFolder, path);
}

void Rename(const fs::path& from, const fs::path& to) {
    if (rename(from.c_str(), to.c_str()) != 0) Fail("replace", to);
    Tell(FileChange::Kind::Rename, from, to);
}

void MakeFolders(const fs::path& path) {
    if (path.empty() || IsFolder(path)) return;
    MakeFolders(path.parent_path());
    MakeFolder(path);
}

bool Remove(const fs::path& path) {
    if (remove(path.c_str()) == 0) {
        Tell(FileChange::Kind::Remove, path);
        return true;
    }
    if (errno == ENOENT || errno == ENOTDIR) return false;
    Fail("remove", path);
}

void RemoveAll(const fs::path& path) {
    const std::optional<struct stat> status = StatusOf(path);
    if (!status) return;
    if (S_ISDIR(status->st_mode)) {
        std::vector<fs::path> held;
        for (const fs::directory_entry& entry : fs::directory_iterator(path)) held.push_back(entry.path());
        for (const fs::path& inside : held) RemoveAll(inside);
    }
    Remove(path);
}

void CopyFile(const fs::path& from, const fs::path& to) {
    const int descriptor = Open(to, O_WRONLY | O_CREAT | O_TRUNC);
    if (descriptor < 0) Fail("write", to);
    try {
        Tell(FileChange::Kind::Create, to);
        ReadFileInPieces(from, [&](BytesView piece) { WriteAll(descriptor, piece, to); });
        Tell(FileChange::Kind::Write, to);
        SyncDescriptor(descriptor, to);
        Tell(FileChange::Kind::SyncFile, to);
    } catch (...) {
        close(descriptor);
        throw;
    }
    Close(descriptor, to);
}

bool Exists(const fs::path& path) {
    return StatusOf(path).has_value();
}

bool IsFolder(const fs::path& path) {
    const std::optional<struct stat> status = StatusOf(path);
    return status && S_ISDIR(status->st_mode);
}

bool IsFile(const fs::path& path) {
    const std::optional<struct stat> status = StatusOf(path, true);
    return status && S_ISREG(status->st_mode);
}

void FailFiles(std::function<int(FileCall, const fs::path&)> failure) {
    Failure() = std::move(failure);
}

void WatchFiles(std::function<void(const FileChange&)> watcher) {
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
