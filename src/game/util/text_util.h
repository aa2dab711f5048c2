#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace adit::game {

/// Lists in texts, files of lines, and the colour tags of the server's texts.
struct TextUtil {
    using Lines = std::vector<std::string>;

    // A piece that is not a number, an empty one included, is an error.
    static std::vector<float> ConventString2FloatBySplitSign(std::string_view text, char sign);
    static std::vector<int32_t> ConventString2IntBySplitSign(std::string_view text, char sign);
    static std::vector<std::string> ConventString2StringBySplitSign(std::string_view text, char sign);

    static std::string ToBase64String(std::string_view text);

    /// The parameters that are strings, each followed by a comma.
    static std::string GetStringArray(const std::vector<std::any>& parameters);

    /// Logs an error when it is.
    static bool IsArrayEmpty(const std::vector<std::any>& parameters);

    /// Nothing when the file cannot be read.
    static std::optional<Lines> ReadFile(const std::string& path, const std::string& name);
    static void WriteToLine(const std::string& path, const std::string& name, const std::string& line);
    static void WriteFile(const std::string& path, const std::string& name, const Lines& lines);

    /// Lines count from 1. False when the file or the line is not there.
    static bool EditoFileLine(const std::string& path, const std::string& name, int32_t lineNumber,
                              std::string newLine);

    /// A file that is not there counts as deleted.
    static bool DeleteFile(const std::string& path, const std::string& name);

    /// Turns <font color="#ff0000">a</font> into [ff0000]a[-].
    static std::string HandleServerStr(std::string_view source);

    /// Removes every tag.
    static std::string CutServerStr(std::string_view source);
};

}  // namespace adit::game
