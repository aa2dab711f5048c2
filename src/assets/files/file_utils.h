#pragma once

#include <cstdint>
#include <optional>

#include "base/bytes.h"

namespace adit::assets {

/// Whole files, read and written. A read logs its failure; a write or a deletion throws it.
struct FileUtils {
    /// False for a folder. Throws when it cannot tell, as when a folder on the way may not be read.
    static bool FileExists(const std::string& path);
    static void DeleteFile(const std::string& path);

    static std::string LoadStringFile(const std::string& path);
    static std::optional<base::Bytes> LoadByteFile(const std::string& path);

    /// Makes the folder that the file lies in.
    static void ensureFolder(const std::string& path);
    static void SaveStringFile(const std::string& path, std::string_view content);
    static void SaveFileByteArray(const std::string& path, base::BytesView bytes);
};

struct FilePath {
    static constexpr std::string_view ResourcePath = "";
    static constexpr std::string_view IOS_RelativePath = "/StreamingAssets/iOS";
    static constexpr std::string_view Android_RelativePath = "/StreamingAssets/Android";
    static constexpr std::string_view Desktop_RelativePath = "/StreamingAssets/Web";
    static constexpr std::string_view HttpIconLocalDir = "HeadIcon/";

    /// The setting `fileServerAddress`.
    static std::string ServerAddr();

    static std::string GetDataFilePath(std::string_view fileName, bool isReadStreamingAssets);
};

struct AssetLoadRet {
    explicit AssetLoadRet(std::string name) : name(std::move(name)) {}

    int32_t id = 0;
    std::string name;
};

}  // namespace adit::assets
