/*
 * Steers cameras and the rotation of single objects through small components that share no state
 * and do not call one another. What a frame method needs from elsewhere is looked up beforehand in
 * OnCreate() or OnStart() and kept as a handle.
 */
#include "game/render/camera_helpers.h"

#include "engine/fields.h"
#include "engine/render/input.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"

namespace adit::game {

using engine::DepthTextureMode;

void ControlCamera::Describe(engine::Fields& fields) {
    fields("camera", m_Camera)("uiCamera", m_UiCamera)("displayCamera", displayCamera)("displayUiCamera",
                                                                                       displayUiCamera);
}

void ControlCamera::OnCreate() {
    m_Camera = engine::SceneObject::Find("Main Camera");
    m_UiCamera = engine::SceneObject::Find("UIRoot_uipkg/Camera");
}

void ControlCamera::OnFrame() {
    // The state is compared first, so SetActive() runs only on a difference. Both flags start out
    // false, so unless they are set, the objects found are switched off.
    if (m_Camera && m_Camera->IsActiveSelf() != displayCamera) m_Camera->SetActive(displayCamera);
    if (m_UiCamera && m_UiCamera->IsActiveSelf() != displayUiCamera) m_UiCamera->SetActive(displayUiCamera);
}

// Setting isDepth alone changes nothing until this is called. The object must have a camera.
void CameraDepthBuffer::SetDepthTextureMode() {
    Owner().GetComponent<engine::Camera>()->depthTextureMode =
        isDepth ? DepthTextureMode::Depth : DepthTextureMode::None;
}

void CameraDepthBuffer::Describe(engine::Fields& fields) {
    fields("isDepth", isDepth);
}

void RenderDepthMap::Describe(engine::Fields& fields) {
    fields("cam", cam);
}

void RenderDepthMap::OnStart() {
    cam = Owner().GetComponent<engine::Camera>();
    cam->depthTextureMode = DepthTextureMode::Depth;
}

void CanvasBillboard::OnStart() {
    if (const engine::Handle<engine::Camera> camera = Owner().GetComponent<engine::Canvas>()->worldCamera)
        m_CameraTransform = camera->GetTransform();
    OnFrame();
}

void CanvasBillboard::OnFrame() {
    if (!m_CameraTransform) return;
    // The vector runs from the camera to the canvas: with the camera at (0, 0, 0) and the canvas
    // at (0, 0, 10) it is (0, 0, 10). The camera's up vector makes the canvas roll with the
    // camera.
    const engine::Vector3 away = GetTransform().Position() - m_CameraTransform->Position();
    GetTransform().SetRotation(engine::LookRotation(away, m_CameraTransform->Up()));
}

void ScaleByDistanceBattleCamera::Describe(engine::Fields& fields) {
    fields("defaultScale", defaultScale)("oRate", oRate);
}

void ScaleByDistanceBattleCamera::OnCreate() {
    defaultScale = GetTransform().LocalScale();
}

void EditFreeLookCam::OnCreate() {
    m_Cam = Owner().GetComponent<engine::FreeLookCamera>();
    m_Cam->SetEnabled(false);
}

void EditFreeLookCam::OnLateFrame() {
    m_Cam->SetEnabled(engine::Input::Instance().IsHeld(engine::MouseButton::Primary));
}

void FixedRotation::Describe(engine::Fields& fields) {
    fields("rotation", rotation);
}

void FixedRotation::OnLateFrame() {
    // Written anew in each late frame, so a turn inherited from a parent does not last.
    GetTransform().SetRotation(engine::FromEuler(rotation));
}

}  // namespace adit::game
