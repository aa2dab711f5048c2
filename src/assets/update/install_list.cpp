#include "assets/update/install_list.h"

#include <nlohmann/json.hpp>

#include "base/digest.h"
#include "base/text.h"

namespace adit::assets {
namespace {

std::string CheckOf(std::string_view json) {
    return base::ToHex(base::Digest(base::Digest::Kind::Sha1).Add(json).Finish());
}

// Written piece by piece: a list of many bundles is as large as its manifest, and a document of it several times so.
void Quote(std::string& json, std::string_view text) {
    json += nlohmann::json(text).dump();
}

void QuoteAll(std::string& json, const std::vector<std::string>& texts) {
    json += '[';
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) json += ',';
        Quote(json, texts[i]);
    }
    json += ']';
}

}  // namespace

std::string InstallList::ToText() const {
    std::string json = R"({"manifest":)";
    Quote(json, manifest);
    json += R"(,"moves":[)";
    for (size_t i = 0; i < moves.size(); ++i) {
        const Move& move = moves[i];
        json += i > 0 ? ",[" : "[";
        Quote(json, move.from);
        json += ',';
        Quote(json, move.to);
        if (move.bundle) {
            json += ',';
            Quote(json, move.bundle->Path);
            json += ',';
            Quote(json, move.bundle->Hash);
        }
        json += ']';
    }
    json += R"(],"removed":)";
    QuoteAll(json, removed);
    json += R"(,"kept":)";
    QuoteAll(json, kept);
    json += '}';
    const std::string check = CheckOf(json);
    json += '\n';
    json += check;
    json += '\n';
    return json;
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
