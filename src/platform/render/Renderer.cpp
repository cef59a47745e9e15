#include "platform/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderScene.h"
#include "platform/render/gl/RendererImpl.h"
#include "platform/scene/GameObject.h"

namespace Engine {
namespace {

// Round parts whose bounding sphere is less than this many pixels across in radius draw coarse.
constexpr float kCoarseBelowPixels = 16.0F;

constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kNormalMatrix = 5, kColor = 8, kParams = 9;

std::atomic<std::uint32_t> gNextSerial{1};

GLenum BlendFactorOf(int code) {
    static constexpr GLenum kFactors[] = {GL_ZERO,
                                          GL_ONE,
                                          GL_DST_COLOR,
                                          GL_SRC_COLOR,
                                          GL_ONE_MINUS_DST_COLOR,
                                          GL_SRC_ALPHA,
                                          GL_ONE_MINUS_SRC_COLOR,
                                          GL_DST_ALPHA,
                                          GL_ONE_MINUS_DST_ALPHA,
                                          GL_SRC_ALPHA_SATURATE,
                                          GL_ONE_MINUS_SRC_ALPHA};
    return code >= 0 && code <= 10 ? kFactors[code] : GL_ONE;
}

// Sort key of a mesh draw: render queue, then mesh, part and material state, so that
// draws that can share one instanced call sit side by side.
std::uint64_t KeyOf(int queue, std::uint32_t meshSlot, std::uint32_t subMesh, const Material& m) {
    const MaterialState& s = m.State();
    const std::uint64_t state = (m.Shader().Kind == ShaderKind::Lit ? 1U : 0U) | (s.alphaTest ? 2U : 0U) |
                                (s.alphaBlend ? 4U : 0U) | (s.alphaPremultiply ? 8U : 0U) | (s.zWrite ? 16U : 0U) |
                                (static_cast<std::uint64_t>(std::clamp(s.srcBlend, 0, 15)) << 5U) |
                                (static_cast<std::uint64_t>(std::clamp(s.dstBlend, 0, 15)) << 9U);
    return (static_cast<std::uint64_t>(std::clamp(queue, 0, 16383)) << 50U) |
           (static_cast<std::uint64_t>(meshSlot & 0xFFFFFFU) << 26U) |
           (static_cast<std::uint64_t>(std::min(subMesh, 255U)) << 18U) | state;
}

std::array<Vector4, 6> FrustumPlanes(const Matrix4x4& m) {
    std::array<Vector4, 6> p;
    for (int i = 0; i < 3; ++i) {
        for (int s = 0; s < 2; ++s) {
            const float sign = s == 0 ? 1.0F : -1.0F;
            p[static_cast<std::size_t>(i) * 2 + static_cast<std::size_t>(s)] = {
                m.At(3, 0) + sign * m.At(i, 0), m.At(3, 1) + sign * m.At(i, 1), m.At(3, 2) + sign * m.At(i, 2),
                m.At(3, 3) + sign * m.At(i, 3)};
        }
    }
    for (Vector4& v : p) {
        const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        v = {v.x / len, v.y / len, v.z / len, v.w / len};
    }
    return p;
}

float MaxScale(const Matrix4x4& m) {
    float s = 0.0F;
    for (int c = 0; c < 3; ++c) s = std::max(s, Vector3{m.At(0, c), m.At(1, c), m.At(2, c)}.Magnitude());
    return s;
}

void FillInstance(InstanceData& d, const Matrix4x4& m, const std::array<float, 9>& n, const Material& mat) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) d.model[r * 4 + c] = m.At(r, c);
    }
    std::copy(n.begin(), n.end(), d.normal);
    const Color col = mat.GetColor();
    d.color[0] = col.r;
    d.color[1] = col.g;
    d.color[2] = col.b;
    d.color[3] = col.a;
    d.params[0] = mat.State().metallic;
    d.params[1] = mat.State().glossiness;
    d.params[2] = mat.State().cutoff;
}

}  // namespace

void StreamBuffer::Upload(GLenum target, const void* data, GLsizeiptr bytes) {
    if (id == 0) glGenBuffers(1, &id);
    glBindBuffer(target, id);
    if (bytes > capacity) {
        capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);  // orphan last frame's copy
    }
    if (bytes > 0) glBufferSubData(target, 0, bytes, data);
}

Renderer::Renderer(const std::string& shaderFolder, const std::string& fontFile)
    : _impl(std::make_unique<Impl>(shaderFolder, fontFile)) {}

Renderer::~Renderer() = default;

void Renderer::Render(const RenderScene& scene, const Camera* camera, int width, int height) {
    _impl->Render(scene, camera, width, height);
}

void Renderer::DrawOverlay(const OverlayBatch& batch, int width, int height) {
    _impl->stats.overlayDrawCalls = _impl->overlay.Draw(batch, width, height);
}

const RenderStats& Renderer::Stats() const { return _impl->stats; }

void Renderer::Finish() const { glFinish(); }

Image Renderer::ReadPixels(int width, int height) const {
    Image image(width, height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    auto& out = image.Data();
    for (int y = 0; y < height; ++y) {
        const std::size_t src = static_cast<std::size_t>((height - 1 - y) * width) * 4;
        const std::size_t dst = static_cast<std::size_t>(y * width) * 3;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c)
                out[dst + static_cast<std::size_t>(x * 3 + c)] = rgba[src + static_cast<std::size_t>(x * 4 + c)];
        }
    }
    return image;
}

Renderer::Impl::Impl(const std::string& shaderFolder, const std::string& fontFile)
    : serial(gNextSerial++),
      standard(Gl::Program::Load(shaderFolder, "standard")),
      sky(Gl::Program::Load(shaderFolder, "sky")),
      blob(Gl::Program::Load(shaderFolder, "blob")),
      particle(Gl::Program::Load(shaderFolder, "particle")),
      trail(Gl::Program::Load(shaderFolder, "trail")),
      text(Gl::Program::Load(shaderFolder, "text")),
      font(Font::Load(fontFile)),
      overlay(shaderFolder) {
    uViewProjection = standard.Uniform("uViewProjection");
    uLightDir = standard.Uniform("uLightDir");
    uLightColor = standard.Uniform("uLightColor");
    uAmbientSky = standard.Uniform("uAmbientSky");
    uAmbientGround = standard.Uniform("uAmbientGround");
    uCameraPos = standard.Uniform("uCameraPos");
    uSkyTop = standard.Uniform("uSkyTop");
    uNearFade = standard.Uniform("uNearFade");
    uLit = standard.Uniform("uLit");
    uAlphaTest = standard.Uniform("uAlphaTest");
    uAlphaBlend = standard.Uniform("uAlphaBlend");
    uPremultiply = standard.Uniform("uPremultiply");
    CreateEffectBuffers();
}

Renderer::Impl::~Impl() {
    for (const GpuMesh& m : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    const GLuint vaos[] = {blobVao, particleVao, trailVao, textVao, skyVao};
    glDeleteVertexArrays(5, vaos);
    const GLuint buffers[] = {quadVbo,           instanceBuffer.id, blobBuffer.id,
                              particleBuffer.id, trailBuffer.id,    textBuffer.id};
    glDeleteBuffers(6, buffers);
    glDeleteTextures(1, &fontTexture);
}

const GpuMesh& Renderer::Impl::Upload(const Mesh& mesh) {
    if (mesh.GpuOwner == serial) return meshes[mesh.GpuSlot];
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));  // NOLINT
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    for (GLuint a = kModel; a <= kParams; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    mesh.GpuOwner = serial;
    mesh.GpuSlot = static_cast<std::uint32_t>(meshes.size());
    meshes.push_back(g);
    return meshes.back();
}

void ScreenRect::Add(const ScreenRect& o) {
    minX = std::min(minX, o.minX);
    minY = std::min(minY, o.minY);
    maxX = std::max(maxX, o.maxX);
    maxY = std::max(maxY, o.maxY);
}

ScreenRect Renderer::Impl::RectOf(const Mesh& mesh, const Matrix4x4& world) const {
    const Vector3 c = world.MultiplyPoint((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5F);
    const float radius = (mesh.BoundsMax() - mesh.BoundsMin()).Magnitude() * 0.5F * MaxScale(world);
    const Vector4 clip = view.viewProjection.Multiply({c.x, c.y, c.z, 1.0F});
    const float w = view.perspective ? Vector3::Dot(c - view.position, view.forward) - radius : 1.0F;
    if (w <= 1e-3F || clip.w <= 1e-3F) {
        constexpr float kAll = 1e30F;
        return {-kAll, -kAll, kAll, kAll};
    }
    const float x = clip.x / clip.w;
    const float y = clip.y / clip.w;
    const float rx = radius * std::fabs(view.projectX) / w;
    const float ry = radius * std::fabs(view.projectY) / w;
    return {x - rx, y - ry, x + rx, y + ry};
}

void Renderer::Impl::AddItem(const Mesh& mesh, std::uint32_t subMesh, const Material& m, const Matrix4x4& world,
                             float depth) {
    const std::array<float, 9> normal = world.NormalMatrix();
    const int queue = m.EffectiveRenderQueue();
    DrawItem it{KeyOf(queue, mesh.GpuSlot, subMesh, m),
                depth,
                queue >= RenderQueue::FirstSorted ? RectOf(mesh, world) : ScreenRect{},
                static_cast<std::uint32_t>(instances.size()),
                &mesh,
                subMesh,
                &m};
    instances.emplace_back();
    FillInstance(instances.back(), world, normal, m);
    items.push_back(it);
}

void Renderer::Impl::AddMesh(const Mesh& mesh, const Matrix4x4& world, float depth,
                             const std::vector<std::shared_ptr<Material>>& mats) {
    Upload(mesh);
    for (std::size_t s = 0; s < mesh.SubMeshCount(); ++s) {
        if (mesh.SubMeshes()[s].indexCount == 0) continue;
        AddItem(mesh, static_cast<std::uint32_t>(s), *mats[std::min(s, mats.size() - 1)], world, depth);
    }
}

MeshDetail Renderer::Impl::DetailOf(PrimitiveType type, const Matrix4x4& model) const {
    if (!HasDetailLevels(type)) return MeshDetail::Full;
    const Mesh& unit = *PrimitiveMesh(type);
    const Vector3 centre = model.MultiplyPoint((unit.BoundsMin() + unit.BoundsMax()) * 0.5F);
    const float radius = (unit.BoundsMax() - unit.BoundsMin()).Magnitude() * 0.5F * MaxScale(model);
    const float depth = view.perspective ? Vector3::Dot(centre - view.position, view.forward) : 1.0F;
    if (depth <= 0.0F) return MeshDetail::Full;
    return radius * view.pixelScale / depth < kCoarseBelowPixels ? MeshDetail::Coarse : MeshDetail::Full;
}

// Each primitive of a composition joins the instanced draw of its unit mesh, coarsely cut
// when it is small on screen.
void Renderer::Impl::AddParts(const Mesh& mesh, const Matrix4x4& world, float depth,
                              const std::vector<std::shared_ptr<Material>>& mats) {
    for (const MeshPart& p : mesh.Parts()) {
        const Matrix4x4 model = world * p.pose;
        const Mesh& unit = *PrimitiveMesh(p.type, DetailOf(p.type, model));
        Upload(unit);
        const Material& m = *mats[std::min<std::size_t>(p.slot, mats.size() - 1)];
        AddItem(unit, 0, m, model, depth);
    }
}

void Renderer::Impl::CollectMeshes(const RenderScene& scene) {
    items.clear();
    instances.clear();
    for (MeshRenderer* r : scene.Renderers.Items()) {
        const MeshFilter* f = r->Filter();
        if (f == nullptr || !f->SharedMesh() || r->SharedMaterials().empty()) continue;
        const Mesh& mesh = *f->SharedMesh();
        const Matrix4x4& world = r->WorldMatrix();
        const Vector3 centre = world.MultiplyPoint((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5F);
        const float radius = (mesh.BoundsMax() - mesh.BoundsMin()).Magnitude() * 0.5F * MaxScale(world);
        if (!Visible(centre, radius)) continue;
        const float depth = Vector3::Dot(centre - view.position, view.forward);
        if (mesh.Parts().empty()) {
            AddMesh(mesh, world, depth, r->SharedMaterials());
        } else {
            AddParts(mesh, world, depth, r->SharedMaterials());
        }
    }
    // Opaque and cut-out first, grouped for instancing; then the sorted ones back to front.
    const auto sortedFrom = std::partition(items.begin(), items.end(), [](const DrawItem& d) {
        return (d.key >> 50U) < static_cast<std::uint64_t>(RenderQueue::FirstSorted);
    });
    std::sort(items.begin(), sortedFrom, [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
    std::sort(sortedFrom, items.end(), [](const DrawItem& a, const DrawItem& b) {
        const std::uint64_t qa = a.key >> 50U, qb = b.key >> 50U;
        if (qa != qb) return qa < qb;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.instance < b.instance;
    });
    opaqueCount = static_cast<std::size_t>(sortedFrom - items.begin());
    GroupSortedItems();
    upload.clear();
    for (const DrawItem& d : items) upload.push_back(instances[d.instance]);
    instanceBuffer.Upload(GL_ARRAY_BUFFER, upload.data(),
                          static_cast<GLsizeiptr>(upload.size() * sizeof(InstanceData)));
}

// Blended draws go back to front, which splits alike draws apart. A draw may join an earlier
// one of its kind when nothing drawn in between covers any of the same pixels: the picture
// is the same and the two share one instanced call.
void Renderer::Impl::GroupSortedItems() {
    groupRects.clear();
    groupKeys.clear();
    groupCount.clear();
    itemGroup.clear();
    for (std::size_t i = opaqueCount; i < items.size(); ++i) {
        const DrawItem& d = items[i];
        std::size_t target = groupKeys.size();
        for (std::size_t g = groupKeys.size(); g-- > 0;) {
            if (groupKeys[g] == d.key) {
                target = g;
                break;
            }
            if (groupRects[g].Overlaps(d.rect)) break;
        }
        if (target == groupKeys.size()) {
            groupRects.push_back(d.rect);
            groupKeys.push_back(d.key);
            groupCount.push_back(0);
        } else {
            groupRects[target].Add(d.rect);
        }
        ++groupCount[target];
        itemGroup.push_back(static_cast<std::uint32_t>(target));
    }
    if (groupKeys.size() == itemGroup.size()) return;
    // Group by group, each keeping its back-to-front order.
    std::uint32_t offset = 0;
    for (std::uint32_t& c : groupCount) offset += std::exchange(c, offset);
    regrouped.resize(itemGroup.size());
    for (std::size_t k = 0; k < itemGroup.size(); ++k) regrouped[groupCount[itemGroup[k]]++] = items[opaqueCount + k];
    std::copy(regrouped.begin(), regrouped.end(), items.begin() + static_cast<std::ptrdiff_t>(opaqueCount));
}

void Renderer::Impl::DrawItems(std::size_t begin, std::size_t end) {
    std::size_t i = begin;
    while (i < end) {
        std::size_t j = i + 1;
        while (j < end && items[j].key == items[i].key) ++j;
        DrawBatch(items[i], i, static_cast<int>(j - i));
        i = j;
    }
}

void Renderer::Impl::ApplyState(const MaterialState& s, bool lit) {
    if (s.Blends()) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactorOf(s.srcBlend), BlendFactorOf(s.dstBlend));
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    glUniform1i(uLit, lit ? 1 : 0);
    glUniform1i(uAlphaTest, s.alphaTest ? 1 : 0);
    glUniform1i(uAlphaBlend, s.alphaBlend ? 1 : 0);
    glUniform1i(uPremultiply, s.alphaPremultiply ? 1 : 0);
}

void Renderer::Impl::DrawBatch(const DrawItem& first, std::size_t instanceOffset, int count) {
    const GpuMesh& g = meshes[first.mesh->GpuSlot];
    const SubMesh& sm = first.mesh->SubMeshes()[first.subMesh];
    ApplyState(first.material->State(), first.material->Shader().Kind == ShaderKind::Lit);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.id);
    const auto base = static_cast<std::uintptr_t>(instanceOffset * sizeof(InstanceData));
    const auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };  // NOLINT
    constexpr GLsizei stride = sizeof(InstanceData);
    for (GLuint r = 0; r < 3; ++r) {
        glVertexAttribPointer(kModel + r, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, model) + std::size_t{r} * 16));
        glVertexAttribPointer(kNormalMatrix + r, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, normal) + std::size_t{r} * 12));
    }
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
    glVertexAttribPointer(kParams, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, params)));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(sm.firstIndex) * 4U),  // NOLINT
                            count);
    ++stats.drawCalls;
    stats.instances += count;
    stats.triangles += static_cast<long long>(sm.indexCount / 3) * count;
}

void Renderer::Impl::SetLighting(const Light* light, const Camera& camera) {
    const Vector3 dir = light != nullptr ? light->Direction() : Vector3{0.3F, -0.8F, 0.5F}.Normalized();
    const Color c = light != nullptr ? light->LightColor() : Color{1, 1, 1, 1};
    const float k = light != nullptr ? light->Intensity() : 1.0F;
    const Color sky = light != nullptr ? light->AmbientSky() : Color{0.6F, 0.65F, 0.75F};
    const Color ground = light != nullptr ? light->AmbientGround() : Color{0.4F, 0.37F, 0.33F};
    standard.Use();
    glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, view.viewProjection.m.data());
    glUniform3f(uLightDir, dir.x, dir.y, dir.z);
    glUniform3f(uLightColor, c.r * k, c.g * k, c.b * k);
    glUniform3f(uAmbientSky, sky.r, sky.g, sky.b);
    glUniform3f(uAmbientGround, ground.r, ground.g, ground.b);
    glUniform3f(uCameraPos, view.position.x, view.position.y, view.position.z);
    const Color top = camera.SkyTopColor();
    glUniform3f(uSkyTop, top.r, top.g, top.b);
    const Vector2 fade = camera.NearFade();
    glUniform2f(uNearFade, fade.x, fade.y);
}

void Renderer::Impl::Render(const RenderScene& scene, const Camera* camera, int width, int height) {
    stats = {};
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (camera == nullptr) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const Transform& t = camera->transform();
    view.viewProjection = camera->ViewProjectionMatrix();
    view.position = t.Position();
    view.forward = t.Forward();
    view.right = t.Right();
    view.up = t.Up();
    view.planes = FrustumPlanes(view.viewProjection);
    const Matrix4x4 projection = camera->ProjectionMatrix();
    view.projectX = projection.At(0, 0);
    view.projectY = projection.At(1, 1);
    view.pixelScale = view.projectY * static_cast<float>(height) * 0.5F;
    view.perspective = !camera->Orthographic();

    DrawSky(*camera);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    const Light* light = scene.MainLight();
    CollectMeshes(scene);
    SetLighting(light, *camera);
    DrawItems(0, opaqueCount);
    DrawShadows(scene, light);
    standard.Use();
    DrawItems(opaqueCount, items.size());
    DrawParticles(scene);
    DrawTrails(scene);
    DrawLabels(scene);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace Engine
