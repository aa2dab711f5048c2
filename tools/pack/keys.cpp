/*
 * Draws random text for scriptKey and bundleSalt and puts it into a source folder's settings.json.
 * The top-level members are read into a list that keeps their order, and the two values are
 * replaced or added there. The whole file is then written again from that list.
 */
#include "pack/keys.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/random.h>

#include "base/encrypt_tool.h"
#include "base/error.h"
#include "base/file.h"
#include "base/json.h"

namespace adit::pack {
namespace {

constexpr size_t kSaltSize = 6;

/// Characters that a JSON text holds as they are: a byte of the random source gives one, with six bits of it.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
static_assert(kAlphabet.size() == 64);

std::string RandomText(size_t length) {
    std::string bytes(length, '\0');
    // getrandom may give fewer bytes than asked, or stop for a signal. The loop goes on after what
    // is filled, and any failure but EINTR is thrown.
    for (size_t filled = 0; filled < length;) {
        const ssize_t got = getrandom(bytes.data() + filled, length - filled, 0);
        if (got < 0 && errno != EINTR) throw base::Error("cannot draw a key: {}", std::strerror(errno));
        if (got > 0) filled += static_cast<size_t>(got);
    }
    // 256 is four times 64, so the remainder favours no character: a byte of 200 gives 200 % 64 =
    // 8, which is "I".
    for (char& byte : bytes) byte = kAlphabet[static_cast<unsigned char>(byte) % kAlphabet.size()];
    return bytes;
}

}  // namespace

void WriteOwnKeys(const std::filesystem::path& source) {
    const std::filesystem::path file = source / "settings.json";
    const base::JsonValue settings = base::JsonValue::Parse(base::ReadFile(file), file.string());
    std::vector<std::pair<std::string, std::string>> members;
    for (const auto& [key, value] : settings.Members()) members.emplace_back(key, value.Dump());
    const std::pair<std::string_view, size_t> keys[] = {{"scriptKey", base::EncryptTool::kKeySize},
                                                        {"bundleSalt", kSaltSize}};
    for (const auto& [key, length] : keys) {
        // A key that is there keeps its place; a missing one goes to the end.
        const auto found = std::ranges::find(members, key, &std::pair<std::string, std::string>::first);
        std::string value = base::JsonQuote(RandomText(length));
        if (found == members.end())
            members.emplace_back(key, std::move(value));
        else
            found->second = std::move(value);
    }

    std::string json = "{";
    for (const auto& [key, value] : members)
        json += (json.size() > 1 ? ",\n  " : "\n  ") + base::JsonQuote(key) + ": " + value;
    base::WriteFileAtomically(file, json + "\n}\n");
}

}  // namespace adit::pack
