#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"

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
    std::vector<std::string> m_SearchPaths;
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
