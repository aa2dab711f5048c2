/*
 * Examines scripts without running them: one function only compiles the text, another scans it by
 * hand for `require` with a quoted name, and a third lists the modules of a fresh VM. The VMs made
 * here are temporary and close on return or throw. The scan walks one position through the text,
 * and a line counter must move with it, so each jump goes through a helper that counts the
 * newlines it passes.
 */
#include "lua/syntax.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include <lua.hpp>

#include "base/error.h"

namespace adit::lua {

void CheckSyntax(std::string_view text, const std::string& name) {
    const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), lua_close);
    if (!state) throw std::bad_alloc();

    // The compiler would shorten a long name, so it gets none.
    if (luaL_loadbufferx(state.get(), text.data(), text.size(), "=", "t") == 0) return;
    const std::string_view reason = lua_tostring(state.get(), -1);
    // With an empty chunk name the message starts at its colon, as in ":3: ...", so the name goes
    // straight before it and gives "Game.lua:3: ...". A message without a place gets a separator
    // of its own.
    throw base::Error("{}{}{}", name, reason.starts_with(':') ? "" : ": ", reason);
}

namespace {

bool IsNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// The length of the long bracket's opening at `at`, `[[` or `[==[`, or 0 when there is none there.
size_t LongBracketAt(std::string_view text, size_t at) {
    if (at >= text.size() || text[at] != '[') return 0;
    size_t end = at + 1;
    while (end < text.size() && text[end] == '=') ++end;
    // Here `end` is at the second bracket, so `[[` gives 2 and `[==[` gives 4. In `t[i]` no second
    // bracket follows, which gives 0.
    return end < text.size() && text[end] == '[' ? end + 1 - at : 0;
}

}  // namespace

std::vector<LiteralRequire> LiteralRequires(std::string_view text) {
    std::vector<LiteralRequire> found;
    int line = 1;
    // Skips to `end`, counting the lines passed.
    const auto skipTo = [&](size_t& at, size_t end) {
        // A search that found nothing passes npos, which becomes the end of the text.
        end = std::min(end, text.size());
        line += static_cast<int>(
            std::count(text.begin() + static_cast<ptrdiff_t>(at), text.begin() + static_cast<ptrdiff_t>(end), '\n'));
        at = end;
    };
    const auto skipLong = [&](size_t& at, size_t opening) {
        // An opening of 4, `[==[`, has two equals signs and is closed only by `]==]`. If that is
        // absent, the rest of the text is skipped.
        const std::string closing = "]" + std::string(opening - 2, '=') + "]";
        const size_t end = text.find(closing, at + opening);
        skipTo(at, end == std::string_view::npos ? text.size() : end + closing.size());
    };
    // A quoted string from its opening quote; what it holds, unless it has an escape.
    const auto skipQuoted = [&](size_t& at) {
        const char quote = text[at];
        size_t end = at + 1;
        bool plain = true;
        while (end < text.size() && text[end] != quote && text[end] != '\n') {
            if (text[end] == '\\') {
                plain = false;
                // Passes the escaped character too, so that `\"` does not end the string. After a
                // backslash at the very end of the text, `end` lies beyond it, hence the std::min
                // below.
                ++end;
            }
            ++end;
        }
        const std::string held(text.substr(at + 1, std::min(end, text.size()) - at - 1));
        skipTo(at, end + 1);
        return plain ? held : std::string();
    };

    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        // Comments are tried first, so that a quote or a `require` inside one is not taken for
        // code.
        if (text.substr(at, 2) == "--") {
            if (const size_t opening = LongBracketAt(text, at + 2)) {
                at += 2;
                skipLong(at, opening);
            } else {
                skipTo(at, text.find('\n', at));
            }
        } else if (const size_t opening = LongBracketAt(text, at)) {
            skipLong(at, opening);
        } else if (c == '"' || c == '\'') {
            skipQuoted(at);
        } else if (IsNamePart(c)) {
            // Takes the whole word before comparing, so `require2` and `my_require` do not match.
            size_t end = at;
            while (end < text.size() && IsNamePart(text[end])) ++end;
            const bool member = at > 0 && (text[at - 1] == '.' || text[at - 1] == ':');
            const bool require = !member && text.substr(at, end - at) == "require";
            skipTo(at, end);
            if (!require) continue;
            size_t next = at;
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
            if (next < text.size() && text[next] == '(') ++next;
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
            // `next` only looks ahead. With no quoted name there, as in `require(name)`, the scan
            // resumes right after the word, and the newlines looked over are counted then.
            if (next >= text.size() || (text[next] != '"' && text[next] != '\'')) continue;
            skipTo(at, next);
            // Taken before skipQuoted() moves the counter on: it is the line of the opening quote,
            // which may be below that of `require`.
            const int where = line;
            if (std::string module = skipQuoted(at); !module.empty()) found.push_back({std::move(module), where});
        } else {
            ++at;
            if (c == '\n') ++line;
        }
    }
    return found;
}

std::vector<std::string> StandardModules() {
    const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), lua_close);
    if (!state) throw std::bad_alloc();
    lua_State* stack = state.get();
    luaL_openlibs(stack);
    std::vector<std::string> names;
    for (const char* table : {"loaded", "preload"}) {
        lua_getglobal(stack, "package");
        lua_getfield(stack, -1, table);
        // lua_next() needs the key it gave last, so only the value is popped each time. Keys are
        // checked to be strings first, because lua_tostring() would turn a number key into a
        // string in place and upset the traversal.
        for (lua_pushnil(stack); lua_next(stack, -2); lua_pop(stack, 1))
            if (lua_type(stack, -2) == LUA_TSTRING) names.emplace_back(lua_tostring(stack, -2));
        lua_pop(stack, 2);
    }
    return names;
}

}  // namespace adit::lua
