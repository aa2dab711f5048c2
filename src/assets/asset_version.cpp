/*
 * Turns a dotted text into three numbers and an optional tag, and folds the numbers into one
 * integer that orders versions as their parts do.
 */
#include "assets/asset_version.h"

#include "base/log.h"
#include "base/text.h"

namespace adit::assets {

void AssetVersion::SetVersion(std::string text) {
    Value = std::move(text);
    Valid = true;
    const std::vector<std::string> pieces = base::Split(Value, '.');

    const auto numberOf = [&](const std::string& piece, std::string_view label, std::string_view which) {
        // A bad part gets 99 and clears Valid, but parsing goes on, so each bad part is logged.
        // "1.200.3" ends as 1, 99, 3.
        const std::optional<uint32_t> number = base::ParseNumber<uint32_t>(piece);
        if (number && *number < VERSION_DIGIT_WIDTH) return *number;
        if (number)
            base::Log::Error("{}[{}]异常: <{}>超出预期 (the {} number is too large)", label, Value, piece, which);
        else
            base::Log::Error("{}[{}]异常: 转换失败 (the {} number is no number)", label, Value, which);
        Valid = false;
        return SUB_VERSION_MAX;
    };

    if (pieces.size() < 3) {
        base::Log::Error("版本号[{}]异常: 数据不足 (a version has three numbers)", Value);
        MajorVersionNumber = MediumVersionNumber = MinorVersionNumber = SUB_VERSION_MAX;
        Valid = false;
    } else {
        MajorVersionNumber = numberOf(pieces[0], "主版本号", "first");
        MediumVersionNumber = numberOf(pieces[1], "中版本号", "second");
        MinorVersionNumber = numberOf(pieces[2], "小版本号", "third");
    }
    // The fourth piece is the tag. Later pieces stay in Value only.
    if (pieces.size() > 3) {
        VersionTag = pieces[3];
        if (pieces[3] == INVALID_TAG) Valid = false;
    }
    // With each part below 100, none can spill into the next: "1.2.3" gives (1 * 100 + 2) * 100 +
    // 3 = 10203.
    VersionNumber =
        (MajorVersionNumber * VERSION_DIGIT_WIDTH + MediumVersionNumber) * VERSION_DIGIT_WIDTH + MinorVersionNumber;
}

}  // namespace adit::assets
