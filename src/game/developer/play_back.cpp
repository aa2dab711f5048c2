/*
 * Replays a log of events as a numbered line over the slots of a level map. OnCreate() reads the
 * rows and OnStart() looks up the scene objects by fixed paths. Each press of the button runs
 * AddPoint(), which goes on from m_Index to the next row that names a slot or a mine, and
 * CreatePoint() then extends the line and labels the slot. Time skips met on the way wait in
 * m_timeSkipArray until that point exists. Independently of this, HandleTouch() moves the camera
 * in every frame.
 */
#include "game/developer/play_back.h"

#include <algorithm>

#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/application.h"
#include "engine/render/input.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/text.h"

namespace adit::game {
namespace {

using engine::Handle;
using engine::SceneObject;
using engine::Transform;

constexpr float kCameraMinZ = -20;
constexpr float kViewDepth = 40;
constexpr float kUnitsPerPixel = 0.01f;

// The values fill PlayBackData by position, so their order must stay that of its fields. A member
// that the row lacks becomes an empty text.
PlayBackData ReadRow(const base::JsonValue& json) {
    const auto text = [&](std::string_view name) {
        const auto member = json.Find(name);
        return member ? member->Text() : std::string();
    };
    return {text("AreaId"),   text("UesId"),   text("LevelType"),     text("Level"),   text("ClientTime"),
            text("DateTime"), text("country"), text("Event1"),        text("Event2"),  text("Event3"),
            text("Event4"),   text("Event5"),  text("Source1"),       text("Source2"), text("Source3"),
            text("Source4"),  text("Source5"), text("ClientDateTime")};
}

PlayBackDataArray ReadLog(const std::filesystem::path& file) {
    // The file holds a bare array, which is wrapped into an object so that the rows can be read as
    // its member "Array".
    const auto document = base::JsonValue::Parse("{\"Array\": " + base::ReadFile(file) + " }", file.string());
    PlayBackDataArray log;
    for (const base::JsonValue& row : document["Array"].Items()) log.Array.push_back(ReadRow(row));
    return log;
}

}  // namespace

void PlayBack::OnCreate() {
    // Without its log the tool still scrolls, and answers the button.
    Invoke([&] { m_array = ReadLog(engine::Application::Instance().DataPath() / kLogPath); });
}

void PlayBack::OnStart() {
    m_pointObj = SceneObject::Find("UseObject/point");
    m_timeSkipObj = SceneObject::Find("UseObject/TimeSkip");
    if (const Handle<SceneObject> holder = SceneObject::Find("UseObject"))
        m_line = holder->GetComponent<engine::LineRenderer>();
    m_cameraRoot = SceneObject::Find("CameraRoot");
    m_groundRoot = SceneObject::Find("newRoot");
    // The last child counts as the far end of the map: if it stands at z 200, the camera stops at
    // 160. Without children the default limit stays.
    if (m_groundRoot && m_groundRoot->GetTransform().ChildCount() > 0)
        m_CameraMaxZ = m_groundRoot->GetTransform().Children().back()->Position().z - kViewDepth;

    const auto button = SceneObject::Find("UIRoot/RootCanvas/next")->GetComponent<engine::Button>();
    Keep(button->onClick.Subscribe([this] { Invoke([&] { PlayNext(); }); }));
}

void PlayBack::HandleTouch() {
    const engine::Input& input = engine::Input::Instance();
    const float height = input.MousePosition().y;
    Transform& rig = m_cameraRoot->GetTransform();
    engine::Vector3 position = rig.Position();

    // Noting the height on the press makes the first difference zero. Otherwise the view would
    // jump by the distance between the last drag's end and this press.
    if (input.WentDown(engine::MouseButton::Primary)) m_noteMouseY = height;
    // Dragging down from 500 to 400 gives 100 pixels, which moves the camera 1 unit forward.
    if (input.IsHeld(engine::MouseButton::Primary))
        position.z += (std::exchange(m_noteMouseY, height) - height) * kUnitsPerPixel;
    // The upper limit is applied last and so wins on a short map: with the last child at z 10 it
    // is -30, below kCameraMinZ, and the camera stays at -30.
    position.z = std::min(std::max(position.z, kCameraMinZ), m_CameraMaxZ);
    rig.SetPosition(position);
}

// Rows that make no point are passed over for good. A row that does is left under m_Index, and
// AddSlot() or AddMine() steps past it only once its point is made, so after a failure the next
// press tries the same row. The skips before it are not collected twice.
void PlayBack::AddPoint() {
    for (; m_Index < m_array.Array.size(); ++m_Index) {
        const PlayBackData& row = m_array.Array[m_Index];
        if (row.Event3.find('{') != std::string::npos) return AddSlot(row.Event3);
        // Some other text in Event3 rules the row out, whatever its Event1 says.
        if (!row.Event3.empty()) continue;
        if (row.Event1 == "Mine") return AddMine(row.Source1);
        if (row.Event1 == "UseTimeSkip") m_timeSkipArray.push_back(row);
    }
    base::Log::Error("m_Index 越界或者已到末尾！ (the log has no more rows)");
}

void PlayBack::AddSlot(std::string_view visit) {
    if (!m_pointObj) return base::Log::Error("m_pointObj is null！");
    // The slot's id stands between the braces, without its spaces: "{3, 4}" becomes "3,4" and
    // leads to "newRoot/slot_<3,4>".
    visit.remove_prefix(visit.find('{') + 1);
    const std::string id = base::ReplaceAll(visit.substr(0, visit.find('}')), " ", "");
    m_curSlot = SceneObject::Find("newRoot/slot_<" + id + ">");
    if (!m_curSlot) return base::Log::Error("m_curSlot is null！");
    CreatePoint();
    ++m_Index;
}

void PlayBack::AddMine(const std::string& mine) {
    const auto isMine = [&](const Transform* thing) { return thing->Name().find(mine) != std::string::npos; };
    for (const Transform* slot : m_groundRoot->GetTransform().Children()) {
        // A part of a child's name is enough for a match, and the first slot with such a child is
        // taken. A slot without children is passed over.
        if (std::none_of(slot->Children().begin(), slot->Children().end(), isMine)) continue;
        if (!m_pointObj) return base::Log::Error("m_pointObj is null！");
        m_curSlot = slot->Owner();
        CreatePoint();
        ++m_Index;
        return;
    }
    base::Log::Error("没找到 {} (not found)", mine);
}

void PlayBack::CreatePoint() {
    // The line must have room for the new position before it is set. m_LineIndex is both that
    // position's index and the label's text, so the first point is labelled 0.
    m_line->SetPositionCount(m_LineIndex + 1);
    const engine::Vector3 slot = m_curSlot->GetTransform().Position();
    m_line->SetPosition(m_LineIndex, {slot.x, 0.8f, slot.z});
    PlaceLabel(*m_pointObj, "point", 1, std::to_string(m_LineIndex));
    ++m_LineIndex;
    // The waiting list is emptied before the labels are made, so each skip is shown at one point
    // only.
    for (const PlayBackData& skip : std::exchange(m_timeSkipArray, {})) CreateTimeSkip(skip.Source1);
}

void PlayBack::CreateTimeSkip(std::string_view source) {
    // The part after the last underscore is shown as hours: "skip_8" gives "8H".
    if (m_curSlot) PlaceLabel(*m_timeSkipObj, "timeSkip", 1.5f, std::string(base::AfterLast(source, '_')) + 'H');
}

void PlayBack::PlaceLabel(SceneObject& original, std::string name, float height, std::string text) const {
    // The copy becomes a child of the slot, so the position set below is relative to it and only
    // lifts the label. The original must contain "Canvas/Image/Text" with a Text component.
    const Handle<SceneObject> label = original.Instantiate(m_curSlot->GetTransform());
    label->SetName(std::move(name));
    label->GetTransform().SetLocalPosition({0, height, 0});
    label->GetTransform().Find("Canvas/Image/Text")->Owner().GetComponent<engine::Text>()->SetText(std::move(text));
}

}  // namespace adit::game
