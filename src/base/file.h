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

/// Whether the path, joined to a folder, names something below that folder.
bool StaysInside(std::string_view relativePath);

}  // namespace adit::base
