/*
 * Reads and writes the manifest of a content version as JSON. Deserialize() first tries
 * RecordReader, which fills the records while the parser walks the text, and falls back to a full
 * document if that gives up. Both readers must accept the same members and treat them alike, or
 * the result would depend on which one finished. ToJson() writes the names that both look for, and
 * Serialize() puts that text into a file.
 */
#include "assets/asset_cache_manifest.h"

#include <array>

#include <nlohmann/json.hpp>

#include "assets/update/bundle_cache.h"
#include "base/file.h"
#include "base/json.h"
#include "base/log.h"

namespace adit::assets {
namespace {

using base::JsonQuote;
using base::JsonValue;

// A missing member is no failure; the readers of records use this for fields that may be left out.
std::string TextOf(const JsonValue& record, std::string_view key) {
    const auto member = record.Find(key);
    return member ? member->Text() : "";
}

std::vector<JsonValue> ItemsOf(const JsonValue& record, std::string_view key) {
    const auto member = record.Find(key);
    return member ? member->Items() : std::vector<JsonValue>();
}

BundleManifest ReadBundle(const JsonValue& json) {
    BundleManifest bundle{TextOf(json, "Name"), TextOf(json, "Variant"), TextOf(json, "Path"), TextOf(json, "Hash")};
    // Both tests throw through Fail(), so one refused bundle refuses the whole manifest.
    if (!base::StaysInside(bundle.Path)) json.Fail("its \"Path\" is not below the cache folder");
    if (BundleCache::IsOwnName(bundle.Path)) json.Fail("its \"Path\" names a file that the cache keeps for itself");
    // Without the member, Length keeps the 0 of its declaration.
    if (const auto length = json.Find("Length")) bundle.Length = length->Int<int64_t>();
    for (const JsonValue& name : ItemsOf(json, "Dependencies")) bundle.Dependencies.push_back(name.Text());
    return bundle;
}

template <class Item, class Write>
std::string ArrayJson(const std::vector<Item>& items, Write write) {
    std::string json;
    // The comma goes before each item but the first, which is the one that finds the text still
    // empty: two items give [a,b] and none gives [].
    for (const Item& item : items) json += (json.empty() ? "" : ",") + write(item);
    return '[' + json + ']';
}

std::string AddressableJson(const AddressableManifest& asset) {
    return fmt::format(R"({{"AddressableName":{},"Path":{},"BundleName":{}}})", JsonQuote(asset.AddressableName),
                       JsonQuote(asset.Path), JsonQuote(asset.BundleName));
}

std::string BundleJson(const BundleManifest& bundle) {
    return fmt::format(R"({{"Name":{},"Variant":{},"Path":{},"Hash":{},"Length":{},"Dependencies":{}}})",
                       JsonQuote(bundle.Name), JsonQuote(bundle.Variant), JsonQuote(bundle.Path),
                       JsonQuote(bundle.Hash), bundle.Length, ArrayJson(bundle.Dependencies, JsonQuote));
}

// A manifest of many records read as a document would hold several times their size at once, so the usual one is read
// as its text goes by. Anything it is not sure of, such as a value of an unexpected kind, a record named twice or a
// path that is refused, gives up and leaves the manifest to the document's reader, which is the one that accepts,
// refuses and explains.
class RecordReader final : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    // Answers nothing if a callback stopped the parser, the text is malformed or no version was
    // met. An exception counts as giving up too, so the document's reader meets the same trouble
    // and can throw with its own explanation.
    static std::optional<AssetCacheManifest> Read(std::string_view json) {
        RecordReader reader;
        try {
            if (!nlohmann::ordered_json::sax_parse(json, &reader) || !reader.m_Version) return std::nullopt;
            reader.m_Manifest.Version = AssetVersion(*reader.m_Version);
            // It is kept for as long as its version plays, without the room that its growth left.
            reader.m_Manifest.BundleManifests.shrink_to_fit();
        } catch (const std::exception&) {
            return std::nullopt;
        }
        return std::move(reader.m_Manifest);
    }

    // Returning false from any of these callbacks stops the parse. Those for plain values sort
    // them into kinds and leave the decision to Scalar(), which knows where the value stands.
    bool null() override { return Scalar(Kind::Null); }
    bool boolean(bool) override { return Scalar(Kind::Other); }
    bool number_integer(number_integer_t number) override { return Scalar(Kind::Whole, number); }
    bool number_unsigned(number_unsigned_t number) override {
        // The parser reports whole numbers without a minus sign here, so a usual length comes this
        // way. One above INT64_MAX would turn negative in the cast, so it becomes a kind that
        // Length refuses but an unknown member may still have.
        return number > INT64_MAX ? Scalar(Kind::Other) : Scalar(Kind::Whole, static_cast<int64_t>(number));
    }
    bool number_float(number_float_t, const string_t&) override { return Scalar(Kind::Other); }
    bool binary(binary_t&) override { return Scalar(Kind::Other); }
    bool string(string_t& text) override { return Scalar(Kind::Text, 0, &text); }

    bool start_object(std::size_t) override {
        Frame frame = Frame::Skipped;
        // No open container means that this object is the document itself.
        if (m_Frames.empty()) {
            frame = Frame::Top;
        } else {
            switch (Slot()) {
                case Field::Skip: break;
                case Field::Version: frame = Frame::Version; break;
                case Field::Record:
                    frame = m_Frames.back().frame == Frame::Addressables ? Frame::Addressable : Frame::Bundle;
                    // Both records start blank, so a member that is left out cannot keep what the
                    // previous record had there.
                    m_Addressable = {};
                    m_Bundle = {};
                    break;
                // An object where a text, a number or an array belongs.
                default: return false;
            }
        }
        return Push(frame);
    }

    bool end_object() override {
        // Copied before the pop, which destroys the entry.
        const auto [frame, key, seen] = m_Frames.back();
        m_Frames.pop_back();
        // Bit 0 stands for the first key of the frame's table, here "Value".
        if (frame == Frame::Version && !(seen & 1u)) return false;
        if (frame == Frame::Addressable) m_Manifest.AddressableManifests.push_back(std::move(m_Addressable));
        if (frame == Frame::Bundle) {
            // Tested at the end of the record, since "Path" may come anywhere in it. The tests are
            // those of ReadBundle(), which then words the refusal.
            if (!base::StaysInside(m_Bundle.Path) || BundleCache::IsOwnName(m_Bundle.Path)) return false;
            m_Manifest.BundleManifests.push_back(std::move(m_Bundle));
        }
        return true;
    }

    bool start_array(std::size_t) override {
        if (m_Frames.empty()) return false;
        switch (Slot()) {
            case Field::Skip: return Push(Frame::Skipped);
            case Field::Addressables: return Push(Frame::Addressables);
            case Field::Bundles: return Push(Frame::Bundles);
            case Field::Dependencies: return Push(Frame::Dependencies);
            default: return false;
        }
    }

    bool end_array() override {
        // Nothing is left to store: records were added as each one closed, and dependencies went
        // straight into the bundle.
        m_Frames.pop_back();
        return true;
    }

    bool key(string_t& name) override {
        // A key's position in its row is the number that Slot() and TextField() use as an index,
        // so a change of order here must be made there too. Shorter rows are filled up with empty
        // names, which the loop passes over so that an empty key in the text matches none.
        static constexpr std::pair<Frame, std::array<std::string_view, 6>> kKeys[] = {
            {Frame::Top, {"Version", "AddressableManifests", "BundleManifests"}},
            {Frame::Version, {"Value"}},
            {Frame::Addressable, {"AddressableName", "Path", "BundleName"}},
            {Frame::Bundle, {"Name", "Variant", "Path", "Hash", "Length", "Dependencies"}},
        };
        Open& open = m_Frames.back();
        // Stays at -1 for a name that the frame does not know, and Slot() then has its value
        // skipped.
        open.key = -1;
        for (const auto& [frame, keys] : kKeys) {
            if (frame != open.frame) continue;
            for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
                if (keys[i].empty() || keys[i] != name) continue;
                // The document keeps the last of a key named twice: that is for it to read.
                if (open.seen & (1u << i)) return false;
                // "Hash" is at 3 in a bundle, so it sets the bit of value 8 and a second "Hash"
                // finds it set.
                open.seen |= 1u << i;
                open.key = i;
            }
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Frame is the kind of container that is open, Field is what the next value in it would be,
    // and Kind is what the parser delivered.
    enum class Frame { Top, Version, Addressables, Addressable, Bundles, Bundle, Dependencies, Skipped };
    enum class Field { Skip, Version, Addressables, Bundles, Record, Dependency, Dependencies, Text, Length, Bad };
    enum class Kind { Null, Whole, Text, Other };

    // One container that has begun and not ended, with the key read last and a bit for each known
    // key met so far. Arrays use neither.
    struct Open {
        Frame frame;
        int key = -1;
        unsigned seen = 0;
    };

    // Far below the depth that the document's reader refuses.
    static constexpr size_t kMaxDepth = 64;

    // Each container that is let in passes here, skipped ones too, so the limit also holds inside
    // unknown members.
    bool Push(Frame frame) {
        if (m_Frames.size() >= kMaxDepth) return false;
        m_Frames.push_back({frame});
        return true;
    }

    // Where the value that begins now goes.
    Field Slot() {
        Open& open = m_Frames.back();
        switch (open.frame) {
            // Whatever lies inside a skipped container is skipped as well, so an unknown member
            // may hold a tree of any shape within the depth limit.
            case Frame::Skipped: return Field::Skip;
            case Frame::Addressables:
            case Frame::Bundles: return Field::Record;
            case Frame::Dependencies: return Field::Dependency;
            case Frame::Top: {
                constexpr Field kFields[] = {Field::Version, Field::Addressables, Field::Bundles};
                return open.key < 0 ? Field::Skip : kFields[open.key];
            }
            case Frame::Version:
            case Frame::Addressable: return open.key < 0 ? Field::Skip : Field::Text;
            case Frame::Bundle: {
                // In the order of the bundle's keys: four texts, then the length and the
                // dependencies.
                constexpr Field kFields[] = {Field::Text, Field::Text,   Field::Text,
                                             Field::Text, Field::Length, Field::Dependencies};
                return open.key < 0 ? Field::Skip : kFields[open.key];
            }
        }
        // Each frame is answered above; one added without a case would be refused instead of
        // misread.
        return Field::Bad;
    }

    // Only for a value that Slot() called a text. That keeps the key within the array: 0 to 2 for
    // an addressable, 0 to 3 for a bundle, whose keys 4 and 5 are no texts.
    std::string* TextField() {
        const Open& open = m_Frames.back();
        // The version gets its value only here, so Read() can tell that none came.
        if (open.frame == Frame::Version) return &m_Version.emplace();
        if (open.frame == Frame::Addressable) {
            std::string* fields[] = {&m_Addressable.AddressableName, &m_Addressable.Path, &m_Addressable.BundleName};
            return fields[open.key];
        }
        std::string* fields[] = {&m_Bundle.Name, &m_Bundle.Variant, &m_Bundle.Path, &m_Bundle.Hash};
        return fields[open.key];
    }

    // Stores the value where it belongs and answers whether the parse may go on.
    bool Scalar(Kind kind, int64_t number = 0, std::string* text = nullptr) {
        if (m_Frames.empty()) return false;
        switch (Slot()) {
            case Field::Skip: return true;
            case Field::Text:
                // A missing version is the document's to name.
                if (kind == Kind::Null) return m_Frames.back().frame != Frame::Version;
                if (kind != Kind::Text) return false;
                *TextField() = std::move(*text);
                return true;
            case Field::Length:
                if (kind == Kind::Whole) m_Bundle.Length = number;
                // A null leaves the length at 0, while a fraction or a text gives up.
                return kind == Kind::Whole || kind == Kind::Null;
            case Field::Dependency:
                // Unlike a field, an entry in the list may not be null.
                if (kind != Kind::Text) return false;
                m_Bundle.Dependencies.push_back(std::move(*text));
                return true;
            case Field::Addressables:
            case Field::Bundles:
            // A null in place of an array counts as an empty one. Any other plain value gives up,
            // as does one in place of the version object or of a record, which reach the default.
            case Field::Dependencies: return kind == Kind::Null;
            default: return false;
        }
    }

    std::vector<Open> m_Frames;
    std::optional<std::string> m_Version;
    // The record being read, moved into the manifest when its object ends.
    AddressableManifest m_Addressable;
    BundleManifest m_Bundle;
    AssetCacheManifest m_Manifest;
};

}  // namespace

AssetCacheManifest AssetCacheManifest::Deserialize(std::string_view json) {
    // A reader that gave up hands over nothing, so the document is read from the start and no
    // half-filled record gets into the result.
    if (std::optional<AssetCacheManifest> manifest = RecordReader::Read(json)) return std::move(*manifest);
    const JsonValue document = JsonValue::Parse(json, "cache manifest");
    AssetCacheManifest manifest{AssetVersion(document["Version"]["Value"].Text())};
    for (const JsonValue& asset : ItemsOf(document, "AddressableManifests")) {
        manifest.AddressableManifests.push_back(
            {TextOf(asset, "AddressableName"), TextOf(asset, "Path"), TextOf(asset, "BundleName")});
    }
    for (const JsonValue& bundle : ItemsOf(document, "BundleManifests"))
        manifest.BundleManifests.push_back(ReadBundle(bundle));
    return manifest;
}

std::string AssetCacheManifest::ToJson() const {
    // The doubled braces are the formatter's way to write single ones. The length goes out without
    // quotes, because both readers expect a whole number.
    return fmt::format(R"({{"Version":{{"Value":{}}},"AddressableManifests":{},"BundleManifests":{}}})",
                       JsonQuote(Version.Value), ArrayJson(AddressableManifests, AddressableJson),
                       ArrayJson(BundleManifests, BundleJson));
}

bool AssetCacheManifest::Serialize(const std::string& path) const {
    // The text is built inside the guard too, so a failure there is handled like one in writing.
    return base::Guarded([&] { base::WriteFileAtomically(path, ToJson()); });
}

}  // namespace adit::assets
