#pragma once

#include "engine/render/camera.h"

namespace adit::game {

/// Holds the objects of the main camera and of the UI camera active or inactive, whatever else switches them.
class ControlCamera final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    bool displayCamera = false;
    bool displayUiCamera = false;

private:
    void OnCreate() override;
    void OnFrame() override;

    engine::Handle<engine::SceneObject> m_Camera;
    engine::Handle<engine::SceneObject> m_UiCamera;
};

/// Lets the scripts switch the depth texture of its object's camera.
class CameraDepthBuffer final : public engine::Component {
public:
    void SetDepthTextureMode();

    void Describe(engine::Fields& fields) override;

    bool isDepth = false;
};

/// Switches the depth texture of its object's camera on.
class RenderDepthMap final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    engine::Handle<engine::Camera> cam;

private:
    void OnStart() override;
};

/// Keeps a canvas that stands in the world turned towards its camera.
class CanvasBillboard final : public engine::Component {
private:
    void OnStart() override;
    void OnFrame() override;

    engine::Handle<engine::Transform> m_CameraTransform;
};

/// Notes the scale that its object starts with. It changes nothing.
class ScaleByDistanceBattleCamera final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    engine::Vector3 defaultScale;
    float oRate = 6.4f;

private:
    void OnCreate() override;
};

/// Lets its object's free-look camera move only while the primary mouse button is held.
class EditFreeLookCam final : public engine::Component {
private:
    void OnCreate() override;
    void OnLateFrame() override;

    engine::Handle<engine::FreeLookCamera> m_Cam;
};

/// Keeps its object's world rotation, however its parents turn.
class FixedRotation final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    engine::Vector3 rotation{0, 180, 0};

private:
    void OnLateFrame() override;
};

}  // namespace adit::game
