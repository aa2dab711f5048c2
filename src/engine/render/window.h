#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/event.h"

struct SDL_Window;

namespace adit::engine {

/// The window of the running application. While it is open it shows every frame, feeds Input and gives the screen its
/// size. Minimising it pauses the application, restoring it resumes, and closing it quits.
class Window {
public:
    /// Throws when there is no display to open it on.
    explicit Window(const std::string& title);

private:
    struct VideoSystem {
        VideoSystem();
        VideoSystem(const VideoSystem&) = delete;
        ~VideoSystem();
    };

    void Poll();
    void Present();

    VideoSystem m_Video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> m_Window;
    base::Subscription m_Polling;
    base::Subscription m_Presenting;

    /// Whether the window has been fitted on its display with its frame, or has no frame to learn.
    bool m_Framed = false;

    /// The version of the picture that the window shows; none once the window needs it again.
    std::optional<uint64_t> m_Shown;
};

}  // namespace adit::engine
