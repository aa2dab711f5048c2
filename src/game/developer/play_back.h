#pragma once

#include "engine/component.h"

namespace adit::engine {
class LineRenderer;
}

namespace adit::game {

/// One row of a player's analytics log.
struct PlayBackData {
    std::string AreaId, UesId, LevelType, Level, ClientTime, DateTime, country;
    std::string Event1, Event2, Event3, Event4, Event5;
    std::string Source1, Source2, Source3, Source4, Source5;
    std::string ClientDateTime;
};

struct PlayBackDataArray {
    std::vector<PlayBackData> Array;
};

/// Retraces a player's way over the level map from an exported analytics log: each press of the button marks the next
/// slot that was visited. Dragging scrolls the view.
class PlayBack final : public engine::Component {
public:
    /// From the package.
    static constexpr std::string_view kLogPath = "tools/PlayBack.json";

    void PlayNext() { AddPoint(); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override { HandleTouch(); }

    void HandleTouch();
    void AddPoint();
    void AddSlot(std::string_view visit);
    void AddMine(const std::string& mine);
    void CreatePoint();
    void CreateTimeSkip(std::string_view source);
    void PlaceLabel(engine::SceneObject& original, std::string name, float height, std::string text) const;

    /// The next row to consider.
    size_t m_Index = 0;

    /// How many points there are.
    int32_t m_LineIndex = 0;
    engine::Handle<engine::SceneObject> m_curSlot;
    engine::Handle<engine::SceneObject> m_pointObj;
    engine::Handle<engine::SceneObject> m_timeSkipObj;
    engine::Handle<engine::SceneObject> m_cameraRoot;
    engine::Handle<engine::SceneObject> m_groundRoot;
    engine::Handle<engine::LineRenderer> m_line;
    float m_noteMouseY = 0;
    float m_CameraMaxZ = 100;
    PlayBackDataArray m_array;

    /// The time skips that wait for the next point.
    std::vector<PlayBackData> m_timeSkipArray;
};

}  // namespace adit::game
