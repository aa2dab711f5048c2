#include "assets/update/install_list.h"

#include <nlohmann/json.hpp>

#include "base/digest.h"
#include "base/text.h"

namespace adit::assets {
namespace {

std::string CheckOf(std::string_view json) {
    return base::ToHex(base::Digest(base::Digest::Kind::Sha1).Add(json).Finish());
}

}  // namespace

std::string InstallList::ToText() const {
    nlohmann::json listed = nlohmann::json::array();
    for (const Move& move : moves) {
        if (move.bundle)
            listed.push_back({move.from, move.to, move.bundle->Path, move.bundle->Hash});
        else
            listed.push_back({move.from, move.to});
    }
    const std::string json =
        nlohmann::json{{"manifest", manifest}, {"moves", listed}, {"removed", removed}, {"kept", kept}}.dump();
    return json + '\n' + CheckOf(json) + '\n';
}

std::optional<InstallList> InstallList::Parse(std::string_view text) {
    if (!text.ends_with('\n')) return std::nullopt;
    text.remove_suffix(1);
    const size_t end = text.rfind('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view json = text.substr(0, end);
    if (CheckOf(json) != text.substr(end + 1)) return std::nullopt;
    try {
        const nlohmann::json parsed = nlohmann::json::parse(json);
        InstallList list;
        list.manifest = parsed.at("manifest").get<std::string>();
        for (const nlohmann::json& move : parsed.at("moves")) {
            Move& read = list.moves.emplace_back(
                Move{.from = move.at(0).get<std::string>(), .to = move.at(1).get<std::string>()});
            if (move.size() >= 4)
                read.bundle =
                    BundleManifest{.Path = move.at(2).get<std::string>(), .Hash = move.at(3).get<std::string>()};
        }
        list.removed = parsed.at("removed").get<std::vector<std::string>>();
        list.kept = parsed.at("kept").get<std::vector<std::string>>();
        return list;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace adit::assets
