#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScene.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/RendererImpl.h"
#include "platform/scene/GameObject.h"

namespace Engine {
namespace {

constexpr int kBlobFloats = 5;
constexpr int kParticleFloats = 8;
constexpr int kTrailFloats = 7;
constexpr int kTextFloats = 9;

const void* Offset(std::size_t floats) {
    return reinterpret_cast<const void*>(floats * sizeof(float));  // NOLINT(performance-no-int-to-ptr)
}

void InstanceAttribute(GLuint index, int size, int stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride * static_cast<int>(sizeof(float)), Offset(offset));
    glVertexAttribDivisor(index, 1);
}

void VertexAttribute(GLuint index, int size, int stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride * static_cast<int>(sizeof(float)), Offset(offset));
}

void Push(std::vector<float>& out, Vector3 p) { out.insert(out.end(), {p.x, p.y, p.z}); }
void Push(std::vector<float>& out, Color c) { out.insert(out.end(), {c.r, c.g, c.b, c.a}); }

// A name sign's mark is this many capital heights tall, with this share of it as the gap
// before the name; the rim round its text and mark is this share of the font's line.
constexpr float kMarkScale = 1.25F;
constexpr float kMarkGap = 0.3F;
constexpr float kLabelRim = 0.06F;

// The rim stands out whatever the colour: dark round light colours, light round dark ones,
// thick enough to read over grass, water and planks alike.
Color LabelRim(Color c) {
    const float luminance = 0.2126F * c.r + 0.7152F * c.g + 0.0722F * c.b;
    return luminance < 0.4F ? Color{0.97F, 0.97F, 1.0F, c.a * 0.95F} : Color{0.08F, 0.08F, 0.12F, c.a * 0.9F};
}

// Eight directions for the rim's passes, then the fill's own place.
std::array<Vector2, kLabelPasses> RimOffsets(float o) {
    const float d = o * 0.7071F;
    return {Vector2{-o, 0}, {o, 0}, {0, -o}, {0, o}, {-d, -d}, {d, -d}, {-d, d}, {d, d}, {0, 0}};
}

void BlendedOverlay() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
}

}  // namespace

void Renderer::Impl::CreateEffectBuffers() {
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    for (StreamBuffer* b : {&blobBuffer, &particleBuffer, &trailBuffer, &textBuffer}) glGenBuffers(1, &b->id);

    auto quadCorner = [&] {
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        VertexAttribute(0, 2, 2, 0);
    };
    glGenVertexArrays(1, &blobVao);
    glBindVertexArray(blobVao);
    quadCorner();
    glBindBuffer(GL_ARRAY_BUFFER, blobBuffer.id);
    InstanceAttribute(1, 4, kBlobFloats, 0);
    InstanceAttribute(2, 1, kBlobFloats, 4);

    glGenVertexArrays(1, &particleVao);
    glBindVertexArray(particleVao);
    quadCorner();
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer.id);
    InstanceAttribute(1, 4, kParticleFloats, 0);
    InstanceAttribute(2, 4, kParticleFloats, 4);

    glGenVertexArrays(1, &trailVao);
    glBindVertexArray(trailVao);
    glBindBuffer(GL_ARRAY_BUFFER, trailBuffer.id);
    VertexAttribute(0, 3, kTrailFloats, 0);
    VertexAttribute(1, 4, kTrailFloats, 3);

    glGenVertexArrays(1, &textVao);
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer.id);
    VertexAttribute(0, 3, kTextFloats, 0);
    VertexAttribute(1, 2, kTextFloats, 3);
    VertexAttribute(2, 4, kTextFloats, 5);

    glGenVertexArrays(1, &skyVao);
    glBindVertexArray(0);

    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.Bitmap().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    text.Use();
    glUniform1i(text.Uniform("uAtlas"), 0);
    uSkyHorizon = sky.Uniform("uHorizon");
    uSkyGradientTop = sky.Uniform("uTop");
    uBlobViewProjection = blob.Uniform("uViewProjection");
    uParticleViewProjection = particle.Uniform("uViewProjection");
    uParticleRight = particle.Uniform("uRight");
    uParticleUp = particle.Uniform("uUp");
    uTrailViewProjection = trail.Uniform("uViewProjection");
    uTextViewProjection = text.Uniform("uViewProjection");
}

void Renderer::Impl::DrawSky(const Camera& camera) {
    const Color horizon = camera.BackgroundColor();
    const Color top = camera.SkyTopColor();
    glClearColor(horizon.r, horizon.g, horizon.b, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (horizon == top) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    sky.Use();
    glUniform3f(uSkyHorizon, horizon.r, horizon.g, horizon.b);
    glUniform3f(uSkyGradientTop, top.r, top.g, top.b);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
}

void Renderer::Impl::DrawShadows(const RenderScene& scene, const Light* light) {
    const float strength = light != nullptr ? light->ShadowStrength() : 0.45F;
    const float plane = scene.ShadowPlaneHeight();
    scratch.clear();
    for (MeshRenderer* r : scene.Renderers.Items()) {
        if (r->ShadowRadius() <= 0.0F) continue;
        const Vector3 p = r->transform().Position();
        const float height = p.y - plane;
        if (height < -0.5F) continue;
        float s = strength * std::clamp(1.0F - height / 8.0F, 0.25F, 1.0F);
        if (const Material* m = r->SharedMaterial(); m != nullptr && m->State().Blends()) s *= m->GetColor().a;
        if (!Visible({p.x, plane, p.z}, r->ShadowRadius())) continue;
        scratch.insert(scratch.end(), {p.x, plane + 0.02F, p.z, r->ShadowRadius(), s});
    }
    if (scratch.empty()) return;
    BlendedOverlay();
    blob.Use();
    glUniformMatrix4fv(uBlobViewProjection, 1, GL_FALSE, view.viewProjection.m.data());
    blobBuffer.Upload(GL_ARRAY_BUFFER, scratch.data(), static_cast<GLsizeiptr>(scratch.size() * sizeof(float)));
    glBindVertexArray(blobVao);
    const auto count = static_cast<GLsizei>(scratch.size() / kBlobFloats);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    ++stats.drawCalls;
    stats.triangles += 2LL * count;
    stats.instances += count;
    glEnable(GL_CULL_FACE);
}

bool Renderer::Impl::Visible(Vector3 c, float r) const {
    for (const Vector4& p : view.planes) {
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
    }
    return true;
}

void Renderer::Impl::DrawParticles(const RenderScene& scene) {
    scratch.clear();
    for (ParticleSystem* ps : scene.Particles.Items()) {
        const ParticleSystem::Def& d = ps->Settings();
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            const float t = std::clamp(p.age / d.startLifetime, 0.0F, 1.0F);
            Push(scratch, p.position);
            scratch.push_back(d.startSize * (1.0F - 0.6F * t));
            // Colour runs evenly; alpha holds until late so a burst stays vivid, then fades.
            Color c = Color::Lerp(d.startColor, d.endColor, t);
            c.a = d.startColor.a + (d.endColor.a - d.startColor.a) * t * t * t;
            Push(scratch, c);
        }
    }
    if (scratch.empty()) return;
    BlendedOverlay();
    particle.Use();
    glUniformMatrix4fv(uParticleViewProjection, 1, GL_FALSE, view.viewProjection.m.data());
    glUniform3f(uParticleRight, view.right.x, view.right.y, view.right.z);
    glUniform3f(uParticleUp, view.up.x, view.up.y, view.up.z);
    particleBuffer.Upload(GL_ARRAY_BUFFER, scratch.data(), static_cast<GLsizeiptr>(scratch.size() * sizeof(float)));
    glBindVertexArray(particleVao);
    const auto count = static_cast<GLsizei>(scratch.size() / kParticleFloats);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    ++stats.drawCalls;
    stats.triangles += 2LL * count;
    stats.instances += count;
    glEnable(GL_CULL_FACE);
}

void Renderer::Impl::DrawTrails(const RenderScene& scene) {
    scratch.clear();
    for (TrailRenderer* tr : scene.Trails.Items()) {
        const std::size_t n = tr->PointCount();
        const TrailRenderer::Def& d = tr->Settings();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const TrailRenderer::Point& a = tr->GetPoint(i);
            const TrailRenderer::Point& b = tr->GetPoint(i + 1);
            const Vector3 along = b.position - a.position;
            if (along.SqrMagnitude() < 1e-8F) continue;
            const Vector3 side = Vector3::Cross(along, view.position - a.position).Normalized();
            const float ta = tr->Age(a), tb = tr->Age(b);
            const Vector3 wa = side * (0.5F * (d.startWidth + (d.endWidth - d.startWidth) * ta));
            const Vector3 wb = side * (0.5F * (d.startWidth + (d.endWidth - d.startWidth) * tb));
            const Color ca = Color::Lerp(d.startColor, d.endColor, ta);
            const Color cb = Color::Lerp(d.startColor, d.endColor, tb);
            const Vector3 corners[6] = {a.position - wa, a.position + wa, b.position + wb,
                                        a.position - wa, b.position + wb, b.position - wb};
            const Color colors[6] = {ca, ca, cb, ca, cb, cb};
            for (int k = 0; k < 6; ++k) {
                Push(scratch, corners[k]);
                Push(scratch, colors[k]);
            }
        }
    }
    if (scratch.empty()) return;
    BlendedOverlay();
    DrawColouredTriangles(scratch);
    glEnable(GL_CULL_FACE);
}

void Renderer::Impl::DrawColouredTriangles(const std::vector<float>& vertices) {
    trail.Use();
    glUniformMatrix4fv(uTrailViewProjection, 1, GL_FALSE, view.viewProjection.m.data());
    trailBuffer.Upload(GL_ARRAY_BUFFER, vertices.data(), static_cast<GLsizeiptr>(vertices.size() * sizeof(float)));
    glBindVertexArray(trailVao);
    const auto count = static_cast<GLsizei>(vertices.size() / kTrailFloats);
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++stats.drawCalls;
    stats.triangles += count / 3;
}

void Renderer::Impl::AddLabel(const TextLabel& label) {
    if (!label.Drawn()) return;
    const float scale = label.Size() / (font.Ascent() + font.Descent());
    const Vector2 node = label.NodeScale();
    const LabelFrame frame{label.transform().Position(), view.right * (scale * node.x), view.up * (scale * node.y)};
    const float baseline = -0.5F * (font.Ascent() - font.Descent());
    const float capHeight = -font.GetGlyph('H').y0;
    const float markSide = label.HasMark() ? capHeight * kMarkScale : 0.0F;
    const float gap = label.HasMark() ? markSide * kMarkGap : 0.0F;
    // The mark and the name are centred together over the character.
    const float left = -0.5F * (markSide + gap + font.Measure(label.Text()));
    if (label.HasMark()) AddLabelMark(label, frame, {left + 0.5F * markSide, baseline + 0.5F * capHeight}, markSide);
    AddLabelText(label, frame, left + markSide + gap, baseline);
}

void Renderer::Impl::AddLabelText(const TextLabel& label, const LabelFrame& frame, float startX, float baseline) {
    const std::string& s = label.Text();
    const Color c = label.GetColor();
    const Color shade = LabelRim(c);
    const std::array<Vector2, kLabelPasses> offsets = RimOffsets(font.PixelHeight() * kLabelRim);
    for (int pass = label.Outline() ? 0 : kLabelPasses - 1; pass < kLabelPasses; ++pass) {
        const Color col = pass < kLabelPasses - 1 ? shade : c;
        const Vector2 off = offsets[static_cast<std::size_t>(pass)];
        float pen = startX;
        for (std::size_t i = 0; i < s.size();) {
            const Glyph& g = font.GetGlyph(Font::NextCodePoint(s, i));
            const float x0 = pen + g.x0 + off.x, x1 = pen + g.x1 + off.x;
            const float y0 = baseline - g.y0 + off.y, y1 = baseline - g.y1 + off.y;
            pen += g.advance;
            if (g.u1 <= g.u0) continue;
            auto corner = [&](float x, float y, float u, float v) {
                Push(scratch, frame.At(x, y));
                scratch.insert(scratch.end(), {u, v});
                Push(scratch, col);
            };
            corner(x0, y0, g.u0, g.v0);
            corner(x1, y0, g.u1, g.v0);
            corner(x1, y1, g.u1, g.v1);
            corner(x0, y0, g.u0, g.v0);
            corner(x1, y1, g.u1, g.v1);
            corner(x0, y1, g.u0, g.v1);
        }
    }
}

void Renderer::Impl::AddLabelMark(const TextLabel& label, const LabelFrame& frame, Vector2 centre, float side) {
    Color fill = label.MarkColor();
    fill.a *= label.GetColor().a;
    const Color shade = LabelRim(fill);
    const std::vector<Vector2>& outline = label.MarkOutline();
    const std::array<Vector2, kLabelPasses> offsets = RimOffsets(font.PixelHeight() * kLabelRim);
    for (int pass = label.Outline() ? 0 : kLabelPasses - 1; pass < kLabelPasses; ++pass) {
        const Color col = pass < kLabelPasses - 1 ? shade : fill;
        const Vector2 c = centre + offsets[static_cast<std::size_t>(pass)];
        // A fan from the middle: each mark (the star too) is seen whole from its centre.
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Vector2 a = c + outline[i] * side;
            const Vector2 b = c + outline[(i + 1) % outline.size()] * side;
            for (const Vector2 p : {c, a, b}) {
                Push(markScratch, frame.At(p.x, p.y));
                Push(markScratch, col);
            }
        }
    }
}

void Renderer::Impl::DrawLabels(const RenderScene& scene) {
    scratch.clear();
    markScratch.clear();
    for (TextLabel* l : scene.Labels.Items()) AddLabel(*l);
    if (scratch.empty() && markScratch.empty()) return;
    BlendedOverlay();
    if (!markScratch.empty()) DrawColouredTriangles(markScratch);
    if (!scratch.empty()) {
        text.Use();
        glUniformMatrix4fv(uTextViewProjection, 1, GL_FALSE, view.viewProjection.m.data());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        textBuffer.Upload(GL_ARRAY_BUFFER, scratch.data(), static_cast<GLsizeiptr>(scratch.size() * sizeof(float)));
        glBindVertexArray(textVao);
        const auto vertices = static_cast<GLsizei>(scratch.size() / kTextFloats);
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        ++stats.drawCalls;
        stats.triangles += vertices / 3;
    }
    glEnable(GL_CULL_FACE);
}

}  // namespace Engine
