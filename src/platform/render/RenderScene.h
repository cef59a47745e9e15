#pragma once
// What there is to draw: the enabled cameras, lights, mesh renderers, trails, particle
// effects and text labels, each of which lists itself here while it is enabled on an
// active object. InstallRendering makes one in every run, headless too, so that templates
// with drawing components load and the main camera's projections work without GL. It registers
// the drawing components by name ("MeshFilter", "MeshRenderer", "Camera", "Light",
// "TrailRenderer", "ParticleSystem", "TextLabel") and itself as the world's RenderScene
// system (the one it replaces comes back when it goes).

#include <memory>
#include <string>

#include "platform/render/ComponentList.h"
#include "platform/render/MeshLibrary.h"

namespace Engine {

class ModuleHost;
class World;
class ComponentRegistry;
class Camera;
class Light;
class MeshRenderer;
class TrailRenderer;
class ParticleSystem;
class TextLabel;

class RenderScene {
public:
    explicit RenderScene(ModuleHost& host);
    // A scene on a bare world (tests); meshes named in templates are read from `meshFolder`.
    RenderScene(World& world, ComponentRegistry& registry, std::string meshFolder);
    RenderScene(const RenderScene&) = delete;
    RenderScene& operator=(const RenderScene&) = delete;
    ~RenderScene();

    static void RegisterComponents(ComponentRegistry& registry);
    // Trails and particle effects each list room for this many from the start.
    static constexpr std::size_t kSwitchedListRoom = 64;

    // The first enabled camera marked main; null when there is none.
    [[nodiscard]] Camera* MainCamera() const;
    // The first enabled light; null when there is none (drawing then uses a default sun).
    [[nodiscard]] Light* MainLight() const;

    ComponentList<Camera> Cameras;
    ComponentList<Light> Lights;
    ComponentList<MeshRenderer> Renderers;
    ComponentList<TrailRenderer> Trails;
    ComponentList<ParticleSystem> Particles;
    ComponentList<TextLabel> Labels;

    [[nodiscard]] MeshLibrary& Meshes() { return _meshes; }
    // World height of the ground that round shadows lie on.
    [[nodiscard]] float ShadowPlaneHeight() const { return _shadowPlane; }
    void SetShadowPlaneHeight(float y) { _shadowPlane = y; }

private:
    World& _world;
    RenderScene* _previous = nullptr;
    MeshLibrary _meshes;
    float _shadowPlane = 0.0F;
};

}  // namespace Engine
