/*
 * Reads and writes text through SDL's clipboard once its video subsystem is up, and otherwise
 * through a string in memory that both calls share.
 */
#include "engine/render/clipboard.h"

#include <memory>

#include <SDL.h>

#include "base/error.h"
#include "base/statics.h"

namespace adit::engine {
namespace {

struct MemoryClipboard {
    std::string text;
};

}  // namespace

std::string Clipboard::Text() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return base::Static<MemoryClipboard>().text;
    // SDL allocates this copy, so SDL_free must release it; null reads as empty text.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
    return text ? text.get() : "";
}

void Clipboard::SetText(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        base::Static<MemoryClipboard>().text = text;
    else if (SDL_SetClipboardText(text.c_str()) != 0)
        throw base::Error("cannot write to the clipboard: {}", SDL_GetError());
}

}  // namespace adit::engine
