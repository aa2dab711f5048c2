/*
 * Keeps one small JSON record beside the cache folder, which Write replaces and Read turns back
 * into a value, or into nothing.
 */
#include "assets/update/unbootable.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "base/file.h"
#include "base/log.h"

namespace adit::assets {
namespace {

std::filesystem::path RecordPath(const std::string& cacheDirectory) {
    // The directory must come without a closing slash: data/cache gives data/unbootable.json, but
    // data/cache/ would give a file inside the cache folder.
    return std::filesystem::path(cacheDirectory).parent_path() / "unbootable.json";
}

}  // namespace

std::optional<Unbootable> Unbootable::Read(const std::string& cacheDirectory) {
    const std::filesystem::path path = RecordPath(cacheDirectory);
    std::error_code absent;
    if (!std::filesystem::exists(path, absent)) return std::nullopt;
    try {
        const nlohmann::json record = nlohmann::json::parse(base::ReadFile(path));
        // A missing or mistyped field throws here just as bad JSON does, so a damaged record
        // counts as none.
        return Unbootable{record.at("version").get<std::string>(), record.at("reason").get<std::string>()};
    } catch (const std::exception& failure) {
        base::Log::Error("the record of the version that could not boot cannot be read, and is left out: {}",
                         failure.what());
        return std::nullopt;
    }
}

void Unbootable::Write(const std::string& cacheDirectory) const {
    const nlohmann::json record = {{"version", version}, {"reason", reason}};
    base::WriteFileAtomically(RecordPath(cacheDirectory), record.dump());
}

}  // namespace adit::assets
