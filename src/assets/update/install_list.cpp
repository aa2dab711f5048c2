/*
 * Turns the list of an install into text and back, with a check that shows whether the text is
 * complete. `ToText` writes one line of JSON and then a line with its SHA-1 in hex. `Parse` reads
 * no JSON until that check matches; it tries the streaming `ListReader` first and falls back to a
 * whole JSON document for other forms with the same fields.
 */
#include "assets/update/install_list.h"

#include <algorithm>
#include <iterator>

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
    // `dump` escapes quotes and line breaks, which keeps the JSON on one line, and throws on text
    // that is not valid UTF-8.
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

// A list of many bundles read as a document would hold several times its size at once, so the form that `ToText`
// writes is read as the text goes by. Anything else gives up, and is left to the document's reader.
class ListReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    static std::optional<InstallList> Read(std::string_view json) {
        ListReader reader;
        // Each key sets one bit when it comes: 1, 2, 4 and 8 make 15, so a list that lacks a key
        // is not accepted here.
        if (!nlohmann::json::sax_parse(json, &reader) || reader.m_Seen != 0b1111) return std::nullopt;
        return std::move(reader.m_List);
    }

    // `ToText` writes nothing but strings, arrays and one object. Returning false from a handler
    // ends the parse, and `Read` then gives nothing.
    bool null() override { return false; }
    bool boolean(bool) override { return false; }
    bool number_integer(number_integer_t) override { return false; }
    bool number_unsigned(number_unsigned_t) override { return false; }
    bool number_float(number_float_t, const string_t&) override { return false; }
    bool binary(binary_t&) override { return false; }

    bool string(string_t& text) override {
        // Depth 1 is the value of a key, 2 an entry of a list, and 3 a field of one move.
        switch (m_Depth) {
            case 1:
                if (m_Key != Key::Manifest) return false;
                m_List.manifest = std::move(text);
                return true;
            case 2:
                if (m_Key == Key::Moves) return false;
                (m_Key == Key::Removed ? m_List.removed : m_List.kept).push_back(std::move(text));
                return true;
            case 3: m_Move.push_back(std::move(text)); return true;
            default: return false;
        }
    }

    bool start_object(std::size_t) override { return m_Depth++ == 0; }
    bool end_object() override {
        --m_Depth;
        return true;
    }

    bool start_array(std::size_t) override {
        const bool list = m_Depth == 1 && m_Key != Key::Manifest;
        const bool move = m_Depth == 2 && m_Key == Key::Moves;
        if (!list && !move) return false;
        // The strings taken out of the last move still count in its size: without this, a second
        // move of two fields would seem to have four.
        m_Move.clear();
        ++m_Depth;
        return true;
    }

    bool end_array() override {
        // Only a bracket closed at depth 3 ends a move; at depth 2 it ends a whole list.
        if (m_Depth-- != 3) return true;
        // A move of three fields is left to the document's reader, which takes it as one without a
        // bundle.
        if (m_Move.size() != 2 && m_Move.size() != 4) return false;
        InstallList::Move& move =
            m_List.moves.emplace_back(InstallList::Move{.from = std::move(m_Move[0]), .to = std::move(m_Move[1])});
        if (m_Move.size() == 4)
            move.bundle = BundleManifest{.Path = std::move(m_Move[2]), .Hash = std::move(m_Move[3])};
        return true;
    }

    bool key(string_t& name) override {
        static constexpr std::string_view kKeys[] = {"manifest", "moves", "removed", "kept"};
        const auto found = std::find(std::begin(kKeys), std::end(kKeys), name);
        // The document keeps the last of a key named twice.
        const unsigned bit = 1u << (found - std::begin(kKeys));
        if (found == std::end(kKeys) || (m_Seen & bit)) return false;
        m_Seen |= bit;
        m_Key = static_cast<Key>(found - std::begin(kKeys));
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // In the order of `kKeys`, since `key` casts an index in that array to this type.
    enum class Key { Manifest, Moves, Removed, Kept };

    int m_Depth = 0;
    Key m_Key = Key::Manifest;
    unsigned m_Seen = 0;
    std::vector<std::string> m_Move;
    InstallList m_List;
};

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
        // A move has two fields without a bundle and four with one. Of the bundle only the path
        // and the hash are written, so its other fields do not come back from `Parse`.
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
    // Taken before the line break is added, as `Parse` hashes only what stands before that break.
    const std::string check = CheckOf(json);
    json += '\n';
    json += check;
    json += '\n';
    return json;
}

std::optional<InstallList> InstallList::Parse(std::string_view text) {
    // A text cut short fails at one of these steps: it has no final line break, no earlier one, or
    // a check that differs.
    if (!text.ends_with('\n')) return std::nullopt;
    text.remove_suffix(1);
    const size_t end = text.rfind('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view json = text.substr(0, end);
    if (CheckOf(json) != text.substr(end + 1)) return std::nullopt;
    if (std::optional<InstallList> list = ListReader::Read(json)) return list;
    try {
        // `at` and `get` throw on a field that is absent or of another type, so a list that passes
        // its check but lacks a part gives nothing rather than half a list.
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
