#pragma once
// Internal to the renderer (includes GL): its programs, buffers and per-frame scratch.

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/OverlayPass.h"

namespace Engine {

class Camera;
class Light;
class RenderScene;
class TextLabel;

// Per-instance data of a mesh draw: the rows of the model matrix, the columns of the
// normal matrix, the colour and (metallic, glossiness, cut-off).
struct InstanceData {
    float model[12];
    float normal[9];
    float color[4];
    float params[3];
};

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
};

// Where a draw may cover the screen, in normalised device coordinates (all of it when the
// object reaches behind the camera).
struct ScreenRect {
    float minX = -1.0F, minY = -1.0F, maxX = 1.0F, maxY = 1.0F;
    [[nodiscard]] bool Overlaps(const ScreenRect& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
    void Add(const ScreenRect& o);
};

struct DrawItem {
    std::uint64_t key = 0;
    float depth = 0.0F;
    ScreenRect rect;  // filled in for sorted (blended) draws only
    std::uint32_t instance = 0;
    const Mesh* mesh = nullptr;
    std::uint32_t subMesh = 0;
    const Material* material = nullptr;
};

// A growing GL buffer refilled every frame.
struct StreamBuffer {
    GLuint id = 0;
    GLsizeiptr capacity = 0;
    void Upload(GLenum target, const void* data, GLsizeiptr bytes);
};

// A camera-facing label's plane: font pixels across and up, from its centre in the world.
struct LabelFrame {
    Vector3 origin;
    Vector3 across;
    Vector3 up;
    [[nodiscard]] Vector3 At(float x, float y) const { return origin + across * x + up * y; }
};

// Rim passes of a label's text and mark: eight around, then the fill.
constexpr int kLabelPasses = 9;

struct FrameView {
    Matrix4x4 viewProjection;
    Vector3 position;
    Vector3 forward;
    Vector3 right;
    Vector3 up;
    std::array<Vector4, 6> planes;
    float pixelScale = 1.0F;  // pixels per metre at a depth of 1 m (at any depth when orthographic)
    float projectX = 1.0F;    // the projection's x and y scales
    float projectY = 1.0F;
    bool perspective = true;
};

struct Renderer::Impl {
    Impl(const std::string& shaderFolder, const std::string& fontFile);
    ~Impl();

    void Render(const RenderScene& scene, const Camera* camera, int width, int height);

    // Meshes.
    const GpuMesh& Upload(const Mesh& mesh);
    void CollectMeshes(const RenderScene& scene);
    void AddItem(const Mesh& mesh, std::uint32_t subMesh, const Material& m, const Matrix4x4& world, float depth);
    void AddMesh(const Mesh& mesh, const Matrix4x4& world, float depth,
                 const std::vector<std::shared_ptr<Material>>& mats);
    [[nodiscard]] MeshDetail DetailOf(PrimitiveType type, const Matrix4x4& model) const;
    void AddParts(const Mesh& mesh, const Matrix4x4& world, float depth,
                  const std::vector<std::shared_ptr<Material>>& mats);
    [[nodiscard]] ScreenRect RectOf(const Mesh& mesh, const Matrix4x4& world) const;
    void GroupSortedItems();
    void DrawItems(std::size_t begin, std::size_t end);
    void DrawBatch(const DrawItem& first, std::size_t instanceOffset, int count);
    void ApplyState(const MaterialState& state, bool lit);
    void SetLighting(const Light* light, const Camera& camera);

    // Everything else (RenderEffects.cpp).
    void DrawSky(const Camera& camera);
    void DrawShadows(const RenderScene& scene, const Light* light);
    void DrawParticles(const RenderScene& scene);
    void DrawTrails(const RenderScene& scene);
    void DrawLabels(const RenderScene& scene);
    void AddLabel(const TextLabel& label);
    void AddLabelText(const TextLabel& label, const LabelFrame& frame, float startX, float baseline);
    void AddLabelMark(const TextLabel& label, const LabelFrame& frame, Vector2 centre, float side);
    // Position-and-colour triangles through the trail program (trails, the labels' marks).
    void DrawColouredTriangles(const std::vector<float>& vertices);
    // Whether a sphere is at least partly inside the view.
    [[nodiscard]] bool Visible(Vector3 centre, float radius) const;
    void CreateEffectBuffers();

    std::uint32_t serial;
    Gl::Program standard;
    Gl::Program sky;
    Gl::Program blob;
    Gl::Program particle;
    Gl::Program trail;
    Gl::Program text;
    Font font;
    GLuint fontTexture = 0;
    Gl::OverlayPass overlay;

    std::vector<GpuMesh> meshes;
    StreamBuffer instanceBuffer;
    std::vector<DrawItem> items;
    std::vector<DrawItem> regrouped;
    std::vector<ScreenRect> groupRects;
    std::vector<std::uint64_t> groupKeys;
    std::vector<std::uint32_t> groupCount;
    std::vector<std::uint32_t> itemGroup;
    std::vector<InstanceData> instances;
    std::vector<InstanceData> upload;
    std::size_t opaqueCount = 0;

    GLuint quadVbo = 0;  // a unit quad's corners, for shadows and particles
    GLuint blobVao = 0;
    StreamBuffer blobBuffer;
    GLuint particleVao = 0;
    StreamBuffer particleBuffer;
    GLuint trailVao = 0;
    StreamBuffer trailBuffer;
    GLuint textVao = 0;
    StreamBuffer textBuffer;
    GLuint skyVao = 0;
    std::vector<float> scratch;
    std::vector<float> markScratch;  // the labels' marks, drawn before their text

    FrameView view;
    RenderStats stats;
    GLint uViewProjection = -1, uLightDir = -1, uLightColor = -1, uAmbientSky = -1, uAmbientGround = -1;
    GLint uCameraPos = -1, uNearFade = -1, uSkyTop = -1, uLit = -1, uAlphaTest = -1, uAlphaBlend = -1,
          uPremultiply = -1;
    GLint uSkyHorizon = -1, uSkyGradientTop = -1, uBlobViewProjection = -1, uParticleViewProjection = -1;
    GLint uParticleRight = -1, uParticleUp = -1, uTrailViewProjection = -1, uTextViewProjection = -1;
};

}  // namespace Engine
