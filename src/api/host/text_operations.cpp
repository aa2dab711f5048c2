#include <bit>
#include <random>

#include "api/exports.h"
#include "api/lua_to_game_interface.h"
#include "base/composite_format.h"
#include "base/digest.h"
#include "base/gzip.h"
#include "base/log.h"
#include "base/utf16.h"
#include "lua/export.h"
#include "script/lua_manager.h"

namespace adit::api {
namespace {

using Host = LuaToGameInterface;
using MaybeText = std::optional<std::string_view>;

constexpr std::string_view CompressPrefix = "GZ_";

size_t GetStringLen(MaybeText text) {
    return base::Utf16Length(text.value_or(""));
}

bool LuaStringContents(std::string_view text, std::string_view piece) {
    return text.find(piece) != std::string_view::npos;
}

std::string_view StringTrim(MaybeText text) {
    return base::Trim(text.value_or(""));
}

std::string StringSub(std::string_view text, int32_t start, int32_t length) {
    if (length >= static_cast<int64_t>(base::Utf16Length(text))) return std::string(text);
    return base::Utf16Substring(text, start, length);
}

std::string Format(std::string_view content, const lua::ScriptValue& first, const lua::Rest& others) {
    if (others.size() > 3) throw base::Error("expected 1 to 4 values, or one array of them");
    lua::ScriptValues values{first};
    values.insert(values.end(), others.begin(), others.end());
    if (others.empty() && first.GetKind() == lua::ScriptValue::Kind::Table) values = first.AsTable().ToArray();
    return base::CompositeFormat(content, lua::ToFormatValues(values));
}

std::string NewGuid() {
    std::random_device entropy;
    base::Bytes bytes;
    while (bytes.size() < 16) base::AppendLittleEndian<uint32_t>(bytes, entropy());
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
    std::string text = base::ToHex(bytes);
    for (const size_t dash : {8, 13, 18, 23}) text.insert(dash, 1, '-');
    return text;
}

std::string GetStringMD5(MaybeText text) {
    return text.value_or("").empty() ? "" : base::Md5Hex(*text);
}

std::string HashLuaNumberArray(const lua::ScriptTable& table) {
    std::string hash;
    base::Guarded([&] {
        base::Bytes bytes;
        for (int index = 1; index <= table.Length(); ++index)
            base::AppendLittleEndian(bytes, std::bit_cast<uint64_t>(table.RawGet(index).AsNumber()));
        hash = base::Md5Hex(bytes, base::LetterCase::Upper);
    });
    return hash;
}

std::string CompressString(std::string_view text) {
    return std::string(CompressPrefix) + base::ToBase64(base::Gzip(text));
}

/// UTF-8, unless a byte-order mark says UTF-16.
std::string DecodeText(base::BytesView bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    const bool bigEndian = bytes.starts_with("\xFE\xFF");
    if (!bigEndian && !bytes.starts_with("\xFF\xFE")) return std::string(bytes);
    std::u16string units;
    for (size_t at = 2; at + 1 < bytes.size(); at += 2)
        units += static_cast<char16_t>(std::rotl(base::ReadLittleEndian<uint16_t>(&bytes[at]), bigEndian ? 8 : 0));
    return base::FromUtf16(units);
}

std::string DecompressString(std::string_view text) {
    if (!text.starts_with(CompressPrefix)) return std::string(text);
    return DecodeText(base::Gunzip(base::FromBase64(text.substr(CompressPrefix.size()))));
}

base::Bytes Decompress(base::BytesView stream) {
    const int32_t stated = stream.size() < 4 ? -1 : base::ReadLittleEndian<int32_t>(&stream[stream.size() - 4]);
    if (stated < 0) throw base::Error("the gzip data has no trailer, or one that states a negative size");
    base::Bytes bytes = base::Gunzip(stream, static_cast<size_t>(stated));
    if (bytes.size() != static_cast<size_t>(stated))
        throw base::Error("the gzip data is not of the size that its trailer states");
    return bytes;
}

void AddListIntItem(std::vector<int32_t>* list, int32_t item) {
    if (!list) {
        base::Log::Error("AddListIntItem list=null");
        throw base::Error("the list is missing");
    }
    list->push_back(item);
}

engine::Color StringToColor(std::string_view text) {
    return engine::ParseHtmlColor(text).value_or(engine::Color::White());
}

}  // namespace

void ExportTextOperations() {
    lua::Scope::Extend<Host>()
        .Forward<&GetStringLen>("GetStringLen")
        .Forward<&LuaStringContents>("LuaStringContents")
        .Forward<&StringTrim>("StringTrim")
        .Forward<&StringSub>("StringSub")
        .Forward<&Format>("Format")
        .Method("MathAnd", [](Host&, int32_t a, int32_t b) { return a & b; })
        .Method("MathOR", [](Host&, int32_t a, int32_t b) { return a | b; })
        .Method("MathXOR", [](Host&, int32_t a, int32_t b) { return a ^ b; })
        .Forward<&NewGuid>("NewGuid")
        .Forward<&GetStringMD5>("GetStringMD5")
        .Forward<&HashLuaNumberArray>("HashLuaNumberArray")
        .Forward<&CompressString>("CompressString")
        .Forward<&DecompressString>("DecompressString")
        .Forward<&Decompress>("Decompress")
        .Forward<&Decompress>("GZipDecompress")
        .Forward<&AddListIntItem>("AddListIntItem")
        .Forward<&script::ListToTable<int32_t>>("IntListToLuaTabel")
        .Forward<&script::ListToTable<std::string>>("StringListToLuaTabel")
        .Forward<&StringToColor>("StringToColor");

    const lua::Scope engine("Engine");
    engine.Alias<std::vector<int32_t>>("IntList");
    engine.Alias<std::vector<std::string>>("StringList");
}

}  // namespace adit::api
