/*
 * Reads and writes whole files, and builds the paths of data files. Both loaders share Load, which
 * turns each failure into a log line and an empty result. Both savers end in SaveFileByteArray,
 * which throws instead, so callers must be ready for that.
 */
#include "assets/files/file_utils.h"

#include <fstream>

#include "assets/files/text_encoding.h"
#include "assets/utilities.h"
#include "base/file.h"
#include "base/log.h"
#include "engine/application.h"

namespace adit::assets {
namespace {

std::optional<base::Bytes> Load(const std::string& path, std::string_view operation) {
    try {
        if (!FileUtils::FileExists(path)) {
            // A missing file is only a warning; a failed check or read is logged as an error. The
            // operation names the caller in the log.
            base::Log::Warning("{}. Path Inexistent: {}", operation, path);
            return std::nullopt;
        }
        return base::ReadFile(path);
    } catch (const std::exception& failure) {
        base::Log::Error(" FileUtils  {} {}", operation, failure.what());
        return std::nullopt;
    }
}

}  // namespace

bool FileUtils::FileExists(const std::string& path) {
    return path.find('\0') == std::string::npos && base::IsFile(path);
}

void FileUtils::DeleteFile(const std::string& path) {
    // A missing file or a folder is passed over silently.
    if (FileExists(path)) std::filesystem::remove(path);
}

std::string FileUtils::LoadStringFile(const std::string& path) {
    // A failed load becomes an empty text, just like an empty file. LoadByteFile keeps the two
    // apart.
    return DecodeText(Load(path, "LoadStringFile").value_or(""));
}

std::optional<base::Bytes> FileUtils::LoadByteFile(const std::string& path) {
    return Load(path, "LoadByteFile");
}

void FileUtils::ensureFolder(const std::string& path) {
    Utilities::SafePath(path);
}

void FileUtils::SaveStringFile(const std::string& path, std::string_view content) {
    // Written as it is, without the byte-order mark that Casual_File::WriteAllText adds.
    SaveFileByteArray(path, content);
}

void FileUtils::SaveFileByteArray(const std::string& path, base::BytesView bytes) {
    ensureFolder(path);
    std::ofstream file(path, std::ios::binary);
    // The flush brings out errors that would otherwise wait in the buffer until the file closes,
    // after the check. A failed open shows in the same check. Opening cuts an existing file to
    // nothing, so a failure can leave it incomplete.
    file << bytes << std::flush;
    if (!file) throw base::Error("cannot write {}: {}", path, std::generic_category().message(errno));
}

std::string FilePath::ServerAddr() {
    return engine::Application::Instance().Settings().Text("fileServerAddress");
}

std::string FilePath::GetDataFilePath(std::string_view fileName, bool isReadStreamingAssets) {
    const engine::Application& application = engine::Application::Instance();
    const std::filesystem::path folder =
        isReadStreamingAssets ? application.StreamingAssetsPath() : application.PersistentDataPath() / "android";
    return fmt::format("{}/{}", folder.string(), fileName);
}

}  // namespace adit::assets
