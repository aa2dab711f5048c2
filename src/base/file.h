#pragma once

#include <filesystem>
#include <functional>

#include "base/bytes.h"
#include "base/error.h"

namespace adit::base {

// Every failure here is a FileError that names the file and the cause.

/// A call on a file that failed, with the error that the system gave.
class FileError : public Error {
public:
    FileError(std::string_view action, const std::filesystem::path& path, int code);

    int Code() const { return m_Code; }

    /// The medium failed: what was read cannot be trusted, and reading again gives the same.
    bool IsDamage() const;

private:
    int m_Code;
};

Bytes ReadFile(const std::filesystem::path& path);

void ReadFileInPieces(const std::filesystem::path& path, const std::function<void(BytesView)>& take);

/// A new file that takes the place of another only once it is whole and on the disk. It is written under a name of its
/// own, which no one else may hold; dropping it before Commit() removes that draft.
class Draft {
public:
    /// Creates the folder if needed. A draft that a dead process left under the same name is replaced.
    explicit Draft(std::filesystem::path target);
    Draft(const Draft&) = delete;
    ~Draft();

    void Write(BytesView bytes);

    /// Syncs and closes the draft, renames it over the target and syncs the folder: after a power cut at any moment the
    /// whole old file or the whole new one is there.
    void Commit();

    /// The name under which a file is drafted.
    static std::filesystem::path NameFor(const std::filesystem::path& target);

private:
    std::filesystem::path m_Target;
    std::filesystem::path m_Name;
    int m_Descriptor;
};

/// A Draft written whole at once.
void WriteFileAtomically(const std::filesystem::path& path, BytesView bytes);

/// Throws, naming the file and the cause, unless WriteFileAtomically could write it now in the folder that it names,
/// which must exist.
void CheckCanWrite(const std::filesystem::path& path);

/// Puts on the disk what the file holds, or, for a folder, the names that it holds.
void Sync(const std::filesystem::path& path, bool folder);

// The changes to files that an install makes, each told to the watcher.

/// Makes the folder, whose parent must exist.
void MakeFolder(const std::filesystem::path& path);

/// Makes the folder and those on its way that are missing.
void MakeFolders(const std::filesystem::path& path);

/// Renames within one file system; a file at the target is replaced.
void Rename(const std::filesystem::path& from, const std::filesystem::path& to);

/// Removes the file, the link or the empty folder. False when there was nothing.
bool Remove(const std::filesystem::path& path);

/// Removes what the path names, and for a folder everything below it. A link is removed, and not followed.
void RemoveAll(const std::filesystem::path& path);

/// Copies the file's bytes into a new file, which is synced.
void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to);

/// Whether something, a link too, is there. Throws when it cannot tell.
bool Exists(const std::filesystem::path& path);

/// Whether a folder, and not a link to one, is there. Throws when it cannot tell.
bool IsFolder(const std::filesystem::path& path);

/// Whether a file, or a link to one, is there. Throws when it cannot tell.
bool IsFile(const std::filesystem::path& path);

/// One change to the files, told after it is made.
struct FileChange {
    enum class Kind { Create, Write, MakeFolder, Rename, Remove, SyncFile, SyncFolder };
    Kind kind;
    std::filesystem::path path;
    /// The new name of a rename.
    std::filesystem::path target;
};

/// Is told of each change that the calls above make, and each sync, once it is made. For the tests of what an install
/// leaves on the disk at each moment; none by default.
void WatchFiles(std::function<void(const FileChange&)> watcher);

/// What a test may make fail: a look at what a path names (Exists, IsFolder, IsFile), or the opening of a file to read.
enum class FileCall { Look, Read };

/// Makes each call fail, before it is made, with the error that the function gives for it; 0 lets it be. For the tests
/// of errors that cannot be caused otherwise, as in a process that runs as root; none by default.
void FailFiles(std::function<int(FileCall, const std::filesystem::path&)> failure);

/// Whether the path, joined to a folder, names something below that folder.
bool StaysInside(std::string_view relativePath);

}  // namespace adit::base
