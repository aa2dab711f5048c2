#include "base/json.h"

#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "base/error.h"

namespace adit::base {
namespace {

using Json = nlohmann::ordered_json;

// Readers of a document recurse through it, so its depth must be bounded.
constexpr int kMaxDepth = 256;

bool NestsTooDeeply(std::string_view text) {
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted && c == '\\') ++i;
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if ((c == '[' || c == '{') && ++depth > kMaxDepth) return true;
        if (c == ']' || c == '}') --depth;
    }
    return false;
}

// Only errors need a value's place, so it is searched for then and costs nothing before.
std::optional<std::string> PlaceOf(const Json& value, const Json& within) {
    if (&value == &within) return "";
    if (!within.is_structured()) return std::nullopt;
    for (const auto& item : within.items()) {
        const auto rest = PlaceOf(value, item.value());
        if (!rest) continue;
        if (!within.is_array()) return '.' + item.key() + *rest;
        // An object in a list, such as a template's child, is found by its name sooner than by its place.
        const auto name = item.value().is_object() ? item.value().find("name") : item.value().end();
        const bool named = name != item.value().end() && name->is_string();
        return '[' + item.key() + ']' + (named ? "(" + JsonQuote(name->get<std::string>()) + ")" : "") + *rest;
    }
    return std::nullopt;
}

}  // namespace

struct JsonValue::Document {
    Json root;
    std::string source;
};

JsonValue JsonValue::Parse(std::string_view text, std::string source) {
    if (NestsTooDeeply(text)) throw Error("{}: the JSON nests too deeply", source);
    auto document = std::make_shared<Document>();
    try {
        document->root = Json::parse(text);
    } catch (const Json::parse_error& failure) {
        const std::string_view read = text.substr(0, failure.byte ? failure.byte - 1 : 0);
        throw Error("{}: malformed JSON in line {}", source, 1 + std::count(read.begin(), read.end(), '\n'));
    } catch (const Json::exception&) {
        throw Error("{}: malformed JSON", source);
    }
    document->source = std::move(source);
    return {document, document->root};
}

bool JsonValue::IsNull() const {
    return m_Value->is_null();
}

bool JsonValue::IsBool() const {
    return m_Value->is_boolean();
}

bool JsonValue::IsNumber() const {
    return m_Value->is_number();
}

bool JsonValue::IsText() const {
    return m_Value->is_string();
}

bool JsonValue::IsArray() const {
    return m_Value->is_array();
}

bool JsonValue::IsObject() const {
    return m_Value->is_object();
}

bool JsonValue::Bool() const {
    if (!IsBool()) Fail("expected true or false");
    return m_Value->get<bool>();
}

double JsonValue::Number() const {
    if (!IsNumber()) Fail("expected a number");
    return m_Value->get<double>();
}

float JsonValue::Float() const {
    const double number = Number();
    if (std::abs(number) > FLT_MAX) Fail("the number is out of range");
    return static_cast<float>(number);
}

int64_t JsonValue::Int64() const {
    if (m_Value->is_number_unsigned() && m_Value->get<uint64_t>() > INT64_MAX) Fail("the number is out of range");
    if (m_Value->is_number_integer()) return m_Value->get<int64_t>();
    const double number = Number();
    if (number != std::trunc(number) || std::abs(number) >= 0x1p63) Fail("expected a whole number");
    return static_cast<int64_t>(number);
}

const std::string& JsonValue::Text() const {
    if (!IsText()) Fail("expected a text");
    return m_Value->get_ref<const std::string&>();
}

std::vector<JsonValue> JsonValue::Items() const {
    if (!IsArray()) Fail("expected an array");
    std::vector<JsonValue> items;
    items.reserve(m_Value->size());
    for (const Json& item : *m_Value) items.push_back({m_Document, item});
    return items;
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::Members() const {
    if (!IsObject()) Fail("expected an object");
    std::vector<std::pair<std::string, JsonValue>> members;
    for (const auto& member : m_Value->items())
        members.emplace_back(member.key(), JsonValue(m_Document, member.value()));
    return members;
}

std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
    if (!IsObject()) Fail("expected an object");
    const auto member = m_Value->find(key);
    if (member == m_Value->end() || member->is_null()) return std::nullopt;
    return JsonValue(m_Document, *member);
}

JsonValue JsonValue::operator[](std::string_view key) const {
    if (auto member = Find(key)) return *member;
    Fail(fmt::format("\"{}\" is missing", key));
}

std::string JsonValue::Dump() const {
    return m_Value->dump();
}

void JsonValue::Fail(std::string_view problem) const {
    std::string place = PlaceOf(*m_Value, m_Document->root).value_or("");
    if (place.empty()) throw Error("{}: {}", m_Document->source, problem);
    if (place.front() == '.') place.erase(0, 1);
    throw Error("{}: {}: {}", m_Document->source, place, problem);
}

std::string JsonQuote(std::string_view text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string JsonQuoteAscii(std::string_view text) {
    return Json(text).dump(-1, ' ', true, Json::error_handler_t::replace);
}

}  // namespace adit::base
