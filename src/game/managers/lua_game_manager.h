#pragma once

#include <set>

#include "game/managers/thread_manager.h"

namespace adit::game {

/// A launch of its own for a first scene without the launch pipeline: it unpacks the script files that the package's
/// "files.txt" lists into Util::DataPath(), unless they are there, and runs "Logic/Game" and "Logic/Network". It tells
/// of its progress in facade messages "UpdateMessage", whose bodies are texts.
class LuaGameManager final : public core::Manager {
public:
    /// Whether the scripts have been booted.
    static bool initialize();

    void BeginDownload(std::string url, std::string file);
    bool IsDownOK(const std::string& file) const;

    /// From any thread.
    void OnThreadCompleted(const NotiData& report) { m_Downloads->Note(report); }

    void OnUpdateFailed(const std::string& file) const;
    void OnResourceInited();

    /// Copies the built-in template "GUI" into the scene, unless an object of that name is there.
    void InitGui() const;

private:
    /// Shared with the worker thread, which may outlive this manager.
    struct Downloads {
        void Note(const NotiData& report);

        std::mutex lock;
        std::set<std::string> files;
    };

    void OnCreate() override;
    void OnDestroy() override;

    engine::Routine Unpack();
    void Update();

    std::shared_ptr<Downloads> m_Downloads = std::make_shared<Downloads>();
};

}  // namespace adit::game
