/*
 * Gives scripts file access that reports most failures by log and an empty result. Reads go
 * through ReadText, which decodes the content to UTF-8, and the line functions build on the text
 * functions. Writes end in WriteAllBytes, which guards the call to FileUtils. The folder functions
 * and Delete are not guarded, so their errors reach the caller.
 */
#include "assets/files/casual_file.h"

#include "assets/files/file_utils.h"
#include "assets/files/text_encoding.h"
#include "base/file.h"
#include "base/log.h"
#include "base/text.h"
#include "base/utf16.h"

namespace adit::assets {
namespace {

// The system would cut the path short there, and so take another file.
const std::string& WithoutZeroByte(const std::string& path) {
    if (path.find('\0') != std::string::npos) throw base::Error("a path cannot hold a zero byte");
    return path;
}

std::optional<std::string> ReadText(const std::string& fileName, TextEncoding assumed) {
    std::optional<std::string> text;
    // The text is assigned last, so a failure at any step leaves it empty.
    base::Guarded([&] {
        // A device or a pipe might never end.
        if (!FileUtils::FileExists(fileName)) throw base::Error("cannot read {}: no such file", fileName);
        text = DecodeText(base::ReadFile(fileName), assumed);
    });
    return text;
}

}  // namespace

void Casual_File::CreateDirectory(const std::string& path) {
    if (!path.empty()) std::filesystem::create_directories(WithoutZeroByte(path));
}

void Casual_File::DeleteDirectory(const std::string& path) {
    // The test comes first because remove() would also delete a plain file. A missing folder is no
    // error. For a link to a folder, the link alone is removed.
    if (ExistsDirectory(path)) std::filesystem::remove(path);
}

bool Casual_File::ExistsDirectory(const std::string& path) {
    // With an error code the query does not throw; a folder that cannot be examined counts as
    // absent.
    std::error_code ignored;
    return path.find('\0') == std::string::npos && std::filesystem::is_directory(path, ignored);
}

bool Casual_File::Exists(const std::string& fileName) {
    // The scripts ask whether they can have the file, and have always been answered without an error, as for a folder.
    try {
        return FileUtils::FileExists(fileName);
    } catch (const base::FileError&) {
        return false;
    }
}

void Casual_File::Delete(const std::string& fileName) {
    FileUtils::DeleteFile(fileName);
}

std::optional<base::Bytes> Casual_File::ReadAllBytes(const std::string& fileName) {
    // A file of FF FE 41 00 gives 41 00, since decoding takes the mark off. EF BB BF 41 gives 41
    // 00 too, as its mark says UTF-8. Without a mark, an odd last byte becomes U+FFFD, that is FD
    // FF.
    const std::optional<std::string> text = ReadText(fileName, TextEncoding::Utf16Little);
    if (!text) return std::nullopt;
    base::Bytes bytes;
    for (const char16_t unit : base::ToUtf16(*text)) base::AppendLittleEndian(bytes, unit);
    return bytes;
}

void Casual_File::WriteAllBytes(const std::string& fileName, base::BytesView data) {
    // The path is checked inside the guard, so that a zero byte is logged like any other failure,
    // and before anything is created.
    base::Guarded([&] { FileUtils::SaveFileByteArray(WithoutZeroByte(fileName), data); });
}

std::optional<std::string> Casual_File::ReadAllText(const std::string& fileName) {
    return ReadText(fileName, TextEncoding::Utf8);
}

void Casual_File::WriteAllText(const std::string& fileName, std::string_view data) {
    // DecodeText removes this mark again, so ReadAllText does not return it.
    WriteAllBytes(fileName, base::Bytes(kUtf8Mark).append(data));
}

std::optional<std::vector<std::string>> Casual_File::ReadWithLine(const std::string& fileName) {
    if (!Exists(fileName)) {
        base::Log::Error(fileName + "不存在 (there is no such file)");
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadAllText(fileName);
    if (!text) return std::nullopt;

    // The pairs must go first; otherwise "\r\n" would become two line ends. "a\r\nb\rc\n" gives
    // "a", "b", "c" and an empty piece.
    std::vector<std::string> lines =
        base::Split(base::ReplaceAll(base::ReplaceAll(*text, "\r\n", "\n"), "\r", "\n"), '\n');
    // The piece after the final line end is no line. Only one is dropped, so "a\n\n" keeps its
    // empty second line. back() needs Split to give at least one piece, even for an empty text.
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

void Casual_File::WriteWithLine(const std::string& fileName, const std::vector<std::string>& lines) {
    std::string text;
    // Each line gets an end, the last one too, which matches what ReadWithLine drops. A line that
    // holds '\n' itself comes back as two.
    for (const std::string& line : lines) text.append(line) += '\n';
    WriteAllText(fileName, text);
}

std::string Casual_Path::GetDirectoryName(std::string_view path) {
    // "a/b/c.txt" gives "a/b". Both "c.txt" and "/c.txt" give an empty text.
    const size_t last = path.rfind(Separator);
    return std::string(path.substr(0, last == std::string_view::npos ? 0 : last));
}

std::vector<std::string> Casual_Path::SplitPath(std::string_view path) {
    return base::Split(path, Separator);
}

std::string Casual_Path::CombinePath(const std::vector<std::string>& parts) {
    std::string path;
    for (const std::string& part : parts) path.append(part) += Separator;
    // Takes off the separator after the last part. Empty parts keep theirs: "a", "" and "b" give
    // "a//b".
    if (!path.empty()) path.pop_back();
    return path;
}

std::string Casual_Path::NormalizePathLinux(std::string_view path) {
    // The other functions here split at '/' alone, so a path with backslashes has to pass through
    // this first.
    return base::ReplaceAll(path, "\\", "/");
}

std::string Casual_Path::GetFileName(std::string_view file) {
    return std::string(base::AfterLast(file, Separator));
}

}  // namespace adit::assets
