#pragma once

#include <optional>
#include <vector>

#include "base/bytes.h"

namespace adit::assets {

/// The scripts' access to files. A read or a write logs its failure, and a read then gives nothing. A write makes the
/// file's folder first.
struct Casual_File {
    static void CreateDirectory(const std::string& path);

    /// A folder that is not empty is an error.
    static void DeleteDirectory(const std::string& path);
    static bool ExistsDirectory(const std::string& path);
    static bool Exists(const std::string& fileName);
    static void Delete(const std::string& fileName);

    /// No raw copy: the file's text, taken as UTF-16 unless a byte-order mark says otherwise, in little-endian UTF-16.
    static std::optional<base::Bytes> ReadAllBytes(const std::string& fileName);
    static void WriteAllBytes(const std::string& fileName, base::BytesView data);

    // Texts are written as UTF-8 with a byte-order mark.
    static std::optional<std::string> ReadAllText(const std::string& fileName);
    static void WriteAllText(const std::string& fileName, std::string_view data);
    static std::optional<std::vector<std::string>> ReadWithLine(const std::string& fileName);
    static void WriteWithLine(const std::string& fileName, const std::vector<std::string>& lines);
};

/// Paths as texts.
struct Casual_Path {
    static constexpr char Separator = '/';

    static std::string GetDirectoryName(std::string_view path);
    static std::vector<std::string> SplitPath(std::string_view path);
    static std::string CombinePath(const std::vector<std::string>& parts);
    static std::string NormalizePath(std::string_view path) { return NormalizePathLinux(path); }
    static std::string NormalizePathLinux(std::string_view path);
    static std::string GetFileName(std::string_view file);
    static std::string GetCurrentFolder(std::string_view path) { return GetFileName(path); }
};

}  // namespace adit::assets
