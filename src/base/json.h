#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace adit::base {

/// A value in a parsed JSON document, and the one way in which the host reads JSON. It keeps its document alive and
/// knows its place there, so asking for the wrong thing is an error such as `a.json: items[2].name: expected a text`.
class JsonValue {
public:
    /// `source` names the document in errors. They never quote its content, which may be secret.
    static JsonValue Parse(std::string_view text, std::string source);

    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsText() const;
    bool IsArray() const;
    bool IsObject() const;

    bool Bool() const;
    double Number() const;
    float Float() const;
    const std::string& Text() const;

    /// A whole number that fits the type.
    template <class Integer = int32_t>
    Integer Int() const {
        const int64_t number = Int64();
        if (!std::in_range<Integer>(number)) Fail("the number is out of range");
        return static_cast<Integer>(number);
    }

    std::vector<JsonValue> Items() const;

    /// In the order of the document.
    std::vector<std::pair<std::string, JsonValue>> Members() const;

    /// Nothing when the member is absent or null.
    std::optional<JsonValue> Find(std::string_view key) const;

    /// A member that must be there.
    JsonValue operator[](std::string_view key) const;

    /// The value as compact JSON.
    std::string Dump() const;

    [[noreturn]] void Fail(std::string_view problem) const;

private:
    struct Document;

    JsonValue(std::shared_ptr<const Document> document, const nlohmann::ordered_json& value)
        : m_Document(std::move(document)), m_Value(&value) {}

    int64_t Int64() const;

    std::shared_ptr<const Document> m_Document;
    const nlohmann::ordered_json* m_Value;
};

/// The text as a JSON string, quotes included. Bytes that are not UTF-8 become U+FFFD.
std::string JsonQuote(std::string_view text);

/// The same, with every character beyond ASCII written as an escape.
std::string JsonQuoteAscii(std::string_view text);

}  // namespace adit::base
