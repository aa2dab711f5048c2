#pragma once

#include <filesystem>
#include <functional>

#include "base/bytes.h"

namespace adit::base {

// Every failure here is an error that names the file.

Bytes ReadFile(const std::filesystem::path& path);

void ReadFileInPieces(const std::filesystem::path& path, const std::function<void(BytesView)>& take);

/// Creates the folder if needed. Whenever the process dies or the disk fills, the whole old file or the whole new one
/// is left.
void WriteFileAtomically(const std::filesystem::path& path, BytesView bytes);

/// Throws, naming the file and the cause, unless WriteFileAtomically could write it now in the folder that it names,
/// which must exist.
void CheckCanWrite(const std::filesystem::path& path);

/// Puts a finished file in the place of another on the same file system, with the same promise.
void ReplaceFile(const std::filesystem::path& finished, const std::filesystem::path& target);

/// Puts on the disk what the file holds, or, for a folder, the names that it holds. Throws, naming it.
void Sync(const std::filesystem::path& path, bool folder);

/// Is told of each sync, before it is made, with the path and whether it names a folder. For the tests of what an
/// install puts on the disk, and in which order; none by default.
void WatchSyncs(std::function<void(const std::filesystem::path&, bool)> watcher);

/// Whether the path, joined to a folder, names something below that folder.
bool StaysInside(std::string_view relativePath);

}  // namespace adit::base
