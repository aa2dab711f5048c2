/*
 * Gives the components and assets of this folder their names in a type registry, and tells the
 * asset importers how to make a texture from the bytes of a ".png" file. The two registrations
 * differ in reach: the names go to the registry that the caller passes in, the importer to the one
 * shared instance.
 */
#include "engine/render/render_types.h"

#include "engine/asset_library.h"
#include "engine/render/camera.h"
#include "engine/render/lighting.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/type_registry.h"

namespace adit::engine {

void RegisterRenderTypes(TypeRegistry& types) {
    types.Register<Texture>("Engine.Texture");
    types.Register<RenderTexture>("Engine.RenderTexture");
    types.Register<Shader>("Engine.Shader");
    types.Register<Material>("Engine.Material");
    types.Register<Mesh>("Engine.Mesh");
    types.Register<LightProbes>("Engine.LightProbes");
    types.Register<Camera>("Engine.Camera");
    types.Register<FreeLookCamera>("Engine.FreeLookCamera");
    types.Register<MeshFilter>("Engine.MeshFilter");
    types.Register<Renderer>("Engine.Renderer");
    types.Register<MeshRenderer>("Engine.MeshRenderer");
    types.Register<SkinnedMeshRenderer>("Engine.SkinnedMeshRenderer");
    types.Register<LineRenderer>("Engine.LineRenderer");
    types.Register<TrailRenderer>("Engine.TrailRenderer");
    types.Register<ParticleRenderer>("Engine.ParticleRenderer");
    types.Register<ParticleEffect>("Engine.ParticleEffect");

    // The importer only sees the bytes of the source, so a file and an entry of any other asset
    // library are read alike.
    AssetImporters::Instance().Register(
        ".png", [](const AssetImporters::Source& source) { return Create<Texture>(Bitmap::FromPng(source.bytes)); });
}

}  // namespace adit::engine
