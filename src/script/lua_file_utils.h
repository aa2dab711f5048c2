#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/bytes.h"
#include "engine/asset_bundle.h"

namespace adit::script {

/// The script reader: it decides how a script's name becomes its bytes.
class LuaFileUtils {
public:
    /// The reader that the VM uses, which is the newest one. Null once that is disposed.
    static LuaFileUtils* Instance();

    LuaFileUtils();
    ~LuaFileUtils();
    LuaFileUtils(const LuaFileUtils&) = delete;
    LuaFileUtils& operator=(const LuaFileUtils&) = delete;

    /// Whether scripts come from the search bundles, or else from files.
    bool beZip = false;

    /// A bundle of the same name is replaced, and its place in the order kept. The reader does not own the bundle, and
    /// skips one that is absent.
    void AddSearchBundle(std::string_view name, engine::Handle<engine::AssetBundle> bundle);

    /// A pattern has "?" in place of the script's name. False when it is listed already.
    bool AddSearchPath(std::string pattern, bool front = false);
    bool RemoveSearchPath(std::string_view pattern);

    std::optional<base::Bytes> ReadFile(std::string_view name);

    /// An absolute name is taken as it is, whether or not the file exists.
    std::optional<std::string> FindFile(std::string_view name) const;

    /// Where a missing script was looked for, each place on a line of its own.
    std::string FindFileError(std::string_view name) const;

    void Dispose();

    static std::array<uint8_t, 5> StringToKey(std::string_view text);

private:
    struct SearchBundle {
        std::string name;
        engine::Handle<engine::AssetBundle> bundle;

        /// For each way that an asset's path ends after a "/", those paths in name order. Both are views of the
        /// bundle's own names, and last as long as it does.
        std::unordered_map<std::string_view, std::vector<std::string_view>> pathsByEnding;
    };

    /// The first asset whose path ends in the name, deciphered. A damaged envelope is an error.
    std::optional<base::Bytes> ReadZipFile(std::string_view name) const;

    std::vector<std::string> m_SearchPaths;
    std::vector<SearchBundle> m_ZipMap;
};

/// The reader as the script host makes it.
class LuaLoader : public LuaFileUtils {
public:
    LuaLoader();

    void AddBundle(std::string_view /*bundleName*/, bool /*createOK*/) {}
};

/// How the scripts tell the platform.
struct LuaDefine {
    bool PLATFORM_ANDROID = true;
    bool PLATFORM_IOS = false;
    bool PLATFORM_EDITOR = false;
    bool PLATFORM_STANDALONE = false;
};

}  // namespace adit::script
