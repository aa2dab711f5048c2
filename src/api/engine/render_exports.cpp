/*
 * Publishes rendering to Lua: textures, materials, global render settings, meshes, renderers,
 * particle effects and cameras. ExportRendering hands one Engine scope to five helpers, which bind
 * C++ members directly where the shapes match and use lambdas to fill in defaults or reach nested
 * data. Materials refer to textures, renderers to materials and cameras to target textures, so the
 * groups share types across the helpers. It also extends SceneObject, which is published with the
 * object model, with a factory for primitives.
 */
#include "api/exports.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/lighting.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "lua/export.h"

namespace adit::api {
namespace {

using namespace engine;
using Name = std::string_view;

// Casts a ray through the screen point and returns whether it meets the plane, and where. A miss
// gives false with a default vector, so callers must check the flag first: a ray from (0, 10, 0)
// straight down onto the plane y = 0 truly hits (0, 0, 0), which the vector alone could not tell
// from a miss.
std::pair<bool, Vector3> ScreenToWorldPointInPlane(const Camera& camera, const Vector2& screenPoint,
                                                   const Vector3& normal, const Vector3& pointOnPlane) {
    const Ray ray = camera.ScreenPointToRay(screenPoint);
    // The normal is normalized here, so callers may pass one of another length: (0, 2, 0) works
    // like (0, 1, 0). The optional is empty when there is no distance to report.
    const std::optional<float> distance = ray.DistanceToPlane(Normalized(normal), pointOnPlane);
    return {distance.has_value(), distance ? ray.PointAt(*distance) : Vector3()};
}

void ExportTextures(const lua::Scope& scope) {
    // Width and height can be read but not set. GetPixel reads from the texture's bitmap and
    // converts the stored pixel to a Color, passing x and y on as given.
    scope.Class<Texture, Object>("Texture")
        .Property<&Texture::Width>("width")
        .Property<&Texture::Height>("height")
        .Property<&Texture::Smooth, &Texture::SetSmooth>("smooth")
        .Method("GetPixel", [](Texture& texture, int x, int y) { return texture.GetBitmap().At(x, y).ToColor(); });

    // GetPixel is registered again under the same name because a render texture's pixels come from
    // Surface() and not from the bitmap that the base version reads.
    scope.Class<RenderTexture, Texture>("RenderTexture")
        .Constructor([](int width, int height, std::optional<int> depthBits) {
            // A missing depth argument means 0 depth bits. Instances are made through Create, as
            // for other engine objects, and not by calling the constructor here.
            return Create<RenderTexture>(width, height, depthBits.value_or(0));
        })
        .Property<&RenderTexture::DepthBits>("depthBits")
        .Method("GetPixel", [](RenderTexture& texture, int x, int y) { return texture.Surface().At(x, y).ToColor(); })
        .Method("CopyFrom",
                [](RenderTexture& target, Texture& source, const Handle<Material>& material) {
                    // The script calls this on the target, while Display::Copy takes the source
                    // first, so the order is swapped here. The material handle is unwrapped to a
                    // raw pointer, which does not pass ownership.
                    Display::Instance().Copy(source, target, material.Get());
                })
        .Static("GetTemporary",
                [](int width, int height, std::optional<int> depthBits) {
                    // Uses the same depth default as the constructor. Textures obtained here are
                    // meant to go back through ReleaseTemporary, so a script should pair the two
                    // calls.
                    return RenderTexture::GetTemporary(width, height, depthBits.value_or(0));
                })
        .Static<&RenderTexture::ReleaseTemporary>("ReleaseTemporary");
}

void ExportMaterials(const lua::Scope& scope) {
    // No constructor is registered, so scripts get shaders through Find.
    scope.Class<Shader, Object>("Shader").Static<&Shader::Find>("Find");

    // The three mainTexture properties are views of the single slot m.main; changing the scale
    // leaves its texture and offset alone. Named slots are read through GetSlot and written
    // through a separate setter for each part, so a change to how slots are stored touches both
    // groups.
    scope.Class<Material, Object>("Material")
        .Constructor<Handle<Shader>>()
        .Field<&Material::shader>("shader")
        .Field<&Material::color>("color")
        .Property(
            "mainTexture", [](Material& m) { return m.main.texture; },
            [](Material& m, const Handle<Texture>& texture) { m.main.texture = texture; })
        .Property(
            "mainTextureScale", [](Material& m) { return m.main.scale; },
            [](Material& m, const Vector2& scale) { m.main.scale = scale; })
        .Property(
            "mainTextureOffset", [](Material& m) { return m.main.offset; },
            [](Material& m, const Vector2& offset) { m.main.offset = offset; })
        .Method<&Material::Clone>("Clone")
        .Method<&Material::HasProperty>("HasProperty")
        .Method<&Material::GetColor>("GetColor")
        .Method<&Material::SetColor>("SetColor")
        .Method<&Material::GetFloat>("GetFloat")
        .Method<&Material::SetFloat>("SetFloat")
        .Method("GetTexture", [](Material& m, Name name) { return m.GetSlot(name).texture; })
        .Method<&Material::SetTexture>("SetTexture")
        .Method("GetTextureScale", [](Material& m, Name name) { return m.GetSlot(name).scale; })
        .Method<&Material::SetTextureScale>("SetTextureScale")
        .Method("GetTextureOffset", [](Material& m, Name name) { return m.GetSlot(name).offset; })
        .Method<&Material::SetTextureOffset>("SetTextureOffset");

    // The getters are bound to FindColor and FindFloat, though scripts see them as GetColor and
    // GetFloat. Clear assigns a freshly made block over the old one, so a member added to
    // PropertyBlock is reset as well without a change here.
    scope.Class<PropertyBlock>("PropertyBlock")
        .Property<&PropertyBlock::IsEmpty>("isEmpty")
        .Method("Clear", [](PropertyBlock& block) { block = {}; })
        .Method<&PropertyBlock::FindColor>("GetColor")
        .Method<&PropertyBlock::SetColor>("SetColor")
        .Method<&PropertyBlock::FindFloat>("GetFloat")
        .Method<&PropertyBlock::SetFloat>("SetFloat")
        .Method("SetTexture", [](PropertyBlock& block, Name name, const Handle<Texture>& texture) {
            // The braces build the second argument of SetTexture from the handle alone, so a
            // script supplies a name and a texture and nothing more.
            block.SetTexture(name, {texture});
        });

    // The enum is published next to the settings because fogMode takes its values.
    scope.Enum<FogMode>("FogMode");
    // These are static fields, so there is one shared set of values for the program and no
    // instance to create. Assigning them writes the variable directly, with no setter in between.
    scope.Class<RenderSettings>("RenderSettings")
        .StaticField<&RenderSettings::fog>("fog")
        .StaticField<&RenderSettings::fogColor>("fogColor")
        .StaticField<&RenderSettings::fogMode>("fogMode")
        .StaticField<&RenderSettings::fogDensity>("fogDensity")
        .StaticField<&RenderSettings::fogStartDistance>("fogStartDistance")
        .StaticField<&RenderSettings::fogEndDistance>("fogEndDistance")
        .StaticField<&RenderSettings::ambientLight>("ambientLight")
        .StaticField<&RenderSettings::skybox>("skybox")
        .StaticField<&RenderSettings::haloStrength>("haloStrength")
        .StaticField<&RenderSettings::flareStrength>("flareStrength")
        .StaticField<&RenderSettings::flareFadeSpeed>("flareFadeSpeed");

    // Registered without members: scripts can pass a LightProbes object around and assign it to
    // Lightmaps.probes, but cannot look inside it.
    scope.Class<LightProbes, Object>("LightProbes");
    scope.Class<Lightmaps>("Lightmaps")
        .StaticField<&Lightmaps::entries>("entries")
        .StaticField<&Lightmaps::mode>("mode")
        .StaticField<&Lightmaps::probes>("probes");
    // Mode and Entry are nested in the C++ class, and this second scope mirrors that, giving
    // Engine.Lightmaps.Mode and Engine.Lightmaps.Entry. It is opened after the Lightmaps class
    // itself has been registered.
    const lua::Scope lightmaps("Engine.Lightmaps");
    lightmaps.Enum<Lightmaps::Mode>("Mode");
    // An entry starts empty and is filled through its two fields before a script puts it into
    // Lightmaps.entries.
    lightmaps.Class<Lightmaps::Entry>("Entry")
        .Constructor<>()
        .Field<&Lightmaps::Entry::color>("color")
        .Field<&Lightmaps::Entry::direction>("direction");
}

void ExportMeshes(const lua::Scope& scope) {
    scope.Enum<PrimitiveType>("PrimitiveType");
    // Extend adds to the SceneObject class instead of registering a second one. CreatePrimitive
    // thus appears on SceneObject in Lua, while the code that makes meshes stays with the
    // rendering exports.
    lua::Scope::Extend<SceneObject>().Static<&CreatePrimitive>("CreatePrimitive");

    // A script creates a mesh with no arguments and then fills vertices, uv and triangles. The
    // bounds have a getter alone, so they cannot be assigned.
    scope.Class<Mesh, Object>("Mesh")
        .Constructor<>()
        .Field<&Mesh::vertices>("vertices")
        .Field<&Mesh::uv>("uv")
        .Field<&Mesh::triangles>("triangles")
        .Property<&Mesh::LocalBounds>("bounds");

    // The mesh is assigned through SetSharedMesh, not as a field, so the filter is told about the
    // change. SkinnedMeshRenderer below exposes its mesh as a plain field instead.
    scope.Class<MeshFilter, Component>("MeshFilter")
        .Property<&MeshFilter::SharedMesh, &MeshFilter::SetSharedMesh>("sharedMesh");
}

void ExportRenderers(const lua::Scope& scope) {
    // Assigning material or sharedMaterial runs the same setter; the two differ on read, where
    // material calls OwnMaterial and sharedMaterial calls SharedMaterial. The sorting layer can be
    // set by id or by name through separate setters, while the sorting order is a plain field.
    scope.Class<Renderer, Component>("Renderer")
        .Property<&Renderer::SharedMaterial, &Renderer::SetSharedMaterial>("sharedMaterial")
        .Property<&Renderer::OwnMaterial, &Renderer::SetSharedMaterial>("material")
        .Property<&Renderer::SortingLayerId, &Renderer::SetSortingLayerId>("sortingLayerId")
        .Property<&Renderer::SortingLayerName, &Renderer::SetSortingLayerName>("sortingLayerName")
        .Property<&Renderer::WorldBounds>("bounds")
        .Field<&Renderer::sortingOrder>("sortingOrder")
        .Field<&Renderer::propertyBlock>("propertyBlock")
        .Field<&Renderer::castShadows>("castShadows")
        .Field<&Renderer::receiveShadows>("receiveShadows")
        .Field<&Renderer::lightmapIndex>("lightmapIndex")
        .Field<&Renderer::lightmapScaleOffset>("lightmapScaleOffset");

    // These two add no members of their own. Registering them still gives scripts distinct types
    // to pass to GetComponent, with the members coming from Renderer.
    scope.Class<MeshRenderer, Renderer>("MeshRenderer");
    scope.Class<ParticleRenderer, Renderer>("ParticleRenderer");
    scope.Class<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer")
        .Field<&SkinnedMeshRenderer::sharedMesh>("sharedMesh");
    scope.Class<TrailRenderer, Renderer>("TrailRenderer")
        .Field<&TrailRenderer::time>("time")
        .Field<&TrailRenderer::emitting>("emitting");

    // Points are reached one at a time by index, and their number is a property with a setter; the
    // list itself is not exposed. Widths and colors are given for the two ends of the line.
    scope.Class<LineRenderer, Renderer>("LineRenderer")
        .Property<&LineRenderer::PositionCount, &LineRenderer::SetPositionCount>("positionCount")
        .Method<&LineRenderer::GetPosition>("GetPosition")
        .Method<&LineRenderer::SetPosition>("SetPosition")
        .Field<&LineRenderer::startWidth>("startWidth")
        .Field<&LineRenderer::endWidth>("endWidth")
        .Field<&LineRenderer::startColor>("startColor")
        .Field<&LineRenderer::endColor>("endColor")
        .Field<&LineRenderer::useWorldSpace>("useWorldSpace");

    using WithChildren = std::optional<bool>;
    // A missing flag means true for Play, Pause and Stop, so a plain call includes the children
    // and a script passes false to leave them out. The default should stay the same in all three,
    // or a plain Stop would not undo a plain Play. The playing, paused and stopped states have no
    // setters and change through these methods.
    scope.Class<ParticleEffect, Component>("ParticleEffect")
        .Method("Play", [](ParticleEffect& effect, WithChildren all) { effect.Play(all.value_or(true)); })
        .Method("Pause", [](ParticleEffect& effect, WithChildren all) { effect.Pause(all.value_or(true)); })
        .Method("Stop", [](ParticleEffect& effect, WithChildren all) { effect.Stop(all.value_or(true)); })
        .Property<&ParticleEffect::IsPlaying>("isPlaying")
        .Property<&ParticleEffect::IsPaused>("isPaused")
        .Property<&ParticleEffect::IsStopped>("isStopped")
        .Field<&ParticleEffect::duration>("duration")
        .Field<&ParticleEffect::loop>("loop")
        .Field<&ParticleEffect::playOnEnable>("playOnEnable");
}

void ExportCameras(const lua::Scope& scope) {
    // Both enums supply values for Camera fields below, clearFlags and depthTextureMode.
    scope.Enum<ClearFlags>("ClearFlags");
    scope.Enum<DepthTextureMode>("DepthTextureMode");

    // ScreenToWorldPointInPlane is a free function bound as a method: its first parameter, the
    // camera, takes the place of self, and scripts pass the other three and receive the flag and
    // the point. The pixel size and aspect are read-only, whereas the lens and clipping values are
    // plain fields that scripts may overwrite without a check at this level.
    scope.Class<Camera, Component>("Camera")
        .StaticProperty<&Camera::Main>("main")
        .StaticProperty("all", [] { return Camera::All(); })
        .Field<&Camera::fieldOfView>("fieldOfView")
        .Field<&Camera::orthographic>("orthographic")
        .Field<&Camera::orthographicSize>("orthographicSize")
        .Field<&Camera::nearClipPlane>("nearClipPlane")
        .Field<&Camera::farClipPlane>("farClipPlane")
        .Field<&Camera::depth>("depth")
        .Field<&Camera::cullingMask>("cullingMask")
        .Field<&Camera::clearFlags>("clearFlags")
        .Field<&Camera::backgroundColor>("backgroundColor")
        .Field<&Camera::targetTexture>("targetTexture")
        .Field<&Camera::depthTextureMode>("depthTextureMode")
        .Field<&Camera::useOcclusionCulling>("useOcclusionCulling")
        .Field<&Camera::Rendered>("rendered")
        .Property<&Camera::PixelWidth>("pixelWidth")
        .Property<&Camera::PixelHeight>("pixelHeight")
        .Property<&Camera::Aspect>("aspect")
        .Method<&Camera::WorldToScreenPoint>("WorldToScreenPoint")
        .Method<&Camera::ScreenToWorldPoint>("ScreenToWorldPoint")
        .Method<&Camera::WorldToViewportPoint>("WorldToViewportPoint")
        .Method<&Camera::ViewportToWorldPoint>("ViewportToWorldPoint")
        .Method<&Camera::ScreenPointToRay>("ScreenPointToRay")
        .Method<&ScreenToWorldPointInPlane>("ScreenToWorldPointInPlane")
        .Method<&Camera::CopyFrom>("CopyFrom")
        .Method<&Camera::Render>("Render");

    // Both values are plain fields, so a script can change the target or the sensitivity while the
    // camera is in use.
    scope.Class<FreeLookCamera, Component>("FreeLookCamera")
        .Field<&FreeLookCamera::target>("target")
        .Field<&FreeLookCamera::degreesPerPixel>("degreesPerPixel");
}

}  // namespace

void ExportRendering() {
    // One scope serves the five helpers, which take it by const reference. The signature of
    // RenderTexture's CopyFrom already names Material, which the next helper registers, so the
    // groups refer to each other in both directions.
    const lua::Scope scope("Engine");
    ExportTextures(scope);
    ExportMaterials(scope);
    ExportMeshes(scope);
    ExportRenderers(scope);
    ExportCameras(scope);
}

}  // namespace adit::api
