/*
 * Splits and joins lists in text, handles small files as lists of lines, and converts or strips
 * tags. The numeric splitters share SplitNumbers(), and the file methods build their path with
 * PathOf(), so equal arguments reach the same file. EditoFileLine() is a ReadFile() followed by a
 * WriteFile() of the whole content.
 */
#include "game/util/text_util.h"

#include <fstream>

#include "base/file.h"
#include "base/log.h"
#include "base/text.h"

namespace adit::game {
namespace {

std::string PathOf(const std::string& path, const std::string& name) {
    return path + "//" + name;
}

template <class Number>
std::vector<Number> SplitNumbers(std::string_view text, char sign) {
    std::vector<Number> numbers;
    for (const std::string& piece : base::Split(text, sign)) {
        const auto number = base::ParseNumber<Number>(piece);
        // One bad piece discards the whole list, so callers never get a partial result.
        if (!number) throw base::Error("\"{}\" is not a number that fits", piece);
        numbers.push_back(*number);
    }
    return numbers;
}

}  // namespace

std::vector<float> TextUtil::ConventString2FloatBySplitSign(std::string_view text, char sign) {
    return SplitNumbers<float>(text, sign);
}

std::vector<int32_t> TextUtil::ConventString2IntBySplitSign(std::string_view text, char sign) {
    return SplitNumbers<int32_t>(text, sign);
}

std::vector<std::string> TextUtil::ConventString2StringBySplitSign(std::string_view text, char sign) {
    return base::Split(text, sign);
}

std::string TextUtil::ToBase64String(std::string_view text) {
    if (text.empty()) {
        base::Log::Warning("TextUtil.ToBase64String, text is null.");
        return "";
    }
    std::string encoded = base::ToBase64(text);
    base::Log::Info("TextUtil.ToBase64String, before text: {}", text);
    base::Log::Info("TextUtil.ToBase64String, after text: {}", encoded);
    return encoded;
}

std::string TextUtil::GetStringArray(const std::vector<std::any>& parameters) {
    std::string joined;
    // The pointer form of any_cast gives null for another type instead of throwing. The strings
    // "a" and "b" with a number between them give "a,b,".
    for (const std::any& parameter : parameters)
        if (const auto* text = std::any_cast<std::string>(&parameter)) joined += *text + ',';
    base::Log::Info("GetStringArray, resultParam: {}", joined);
    return joined;
}

bool TextUtil::IsArrayEmpty(const std::vector<std::any>& parameters) {
    if (parameters.empty()) base::Log::Error("IsArrayEmpty, parameters is null...");
    return parameters.empty();
}

std::optional<TextUtil::Lines> TextUtil::ReadFile(const std::string& path, const std::string& name) {
    std::ifstream file(PathOf(path, name));
    Lines lines;
    for (std::string line; std::getline(file, line);) {
        // Files with CRLF endings give the same lines as those with LF.
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(line);
    }
    // Reading to the end sets eof, even for an empty file, which gives an empty list. A file that
    // did not open fails without eof.
    if (!file.eof()) return std::nullopt;
    return lines;
}

void TextUtil::WriteToLine(const std::string& path, const std::string& name, const std::string& line) {
    std::ofstream file(PathOf(path, name), std::ios::app);
    // The flush belongs to the condition, so that a failure to write out the buffer is noticed
    // here and not lost when the stream closes.
    if (!(file << line << '\n' << std::flush)) throw base::Error("cannot write {}", PathOf(path, name));
}

void TextUtil::WriteFile(const std::string& path, const std::string& name, const Lines& lines) {
    std::string content;
    for (const std::string& line : lines) content += line + '\n';
    base::WriteFileAtomically(PathOf(path, name), content);
}

bool TextUtil::EditoFileLine(const std::string& path, const std::string& name, int32_t lineNumber,
                             std::string newLine) {
    std::optional<Lines> lines = ReadFile(path, name);
    if (!lines || lineNumber < 1 || lineNumber > std::ssize(*lines)) return false;
    (*lines)[lineNumber - 1] = std::move(newLine);
    // The whole file is rewritten, so CRLF endings become LF and the last line gains a newline if
    // it had none.
    WriteFile(path, name, *lines);
    return true;
}

bool TextUtil::DeleteFile(const std::string& path, const std::string& name) {
    std::error_code error;
    // Without this check, remove() would also delete an empty directory.
    if (std::filesystem::is_directory(PathOf(path, name), error)) return false;
    std::filesystem::remove(PathOf(path, name), error);
    // remove() reports no error for a missing file, and it overwrites whatever the directory check
    // left in the code.
    return !error;
}

std::string TextUtil::HandleServerStr(std::string_view source) {
    const std::string closed = base::ReplaceAll(source, "</font>", "[-]");
    // These are plain substitutions that do not pair an opening tag with its closing one.
    return base::ReplaceAll(base::ReplaceAll(closed, "<font color=\"#", "["), "\">", "]");
}

std::string TextUtil::CutServerStr(std::string_view source) {
    std::string plain;
    for (;;) {
        const size_t open = source.find('<');
        const size_t close = source.find('>', open);
        // Without a complete tag the rest is kept as it is, so "1 < 2" survives. Otherwise the
        // text before the tag is kept and the search resumes behind it: "x<1>y" gives "xy".
        if (close == std::string_view::npos) return plain.append(source);
        plain += source.substr(0, open);
        source.remove_prefix(close + 1);
    }
}

}  // namespace adit::game
