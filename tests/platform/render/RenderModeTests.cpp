#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "RenderTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

using Engine::Color;
using Engine::Material;
using Engine::Pixel;

struct ModeRow {
    const char* name;
    int src, dst, zwrite;
    bool alphaTest, alphaBlend, premultiply;
    int queue;
};
constexpr ModeRow kOpaque{"Opaque", 1, 0, 1, false, false, false, -1};
constexpr ModeRow kCutout{"Cutout", 1, 0, 1, true, false, false, 2450};
constexpr ModeRow kFade{"Fade", 5, 10, 0, false, true, false, 3000};
constexpr ModeRow kTransparent{"Transparent", 1, 10, 0, false, false, true, 3000};

void Apply(Material& m, const ModeRow& r) {
    m.SetInt("_SrcBlend", r.src);
    m.SetInt("_DstBlend", r.dst);
    m.SetInt("_ZWrite", r.zwrite);
    r.alphaTest ? m.EnableKeyword("_ALPHATEST_ON") : m.DisableKeyword("_ALPHATEST_ON");
    r.alphaBlend ? m.EnableKeyword("_ALPHABLEND_ON") : m.DisableKeyword("_ALPHABLEND_ON");
    r.premultiply ? m.EnableKeyword("_ALPHAPREMULTIPLY_ON") : m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    m.SetRenderQueue(r.queue);
}

int Level(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); }

void ExpectPixel(Pixel p, Color c, const std::string& what, int tolerance = 3) {
    EXPECT_NEAR(p.r, Level(c.r), tolerance) << what;
    EXPECT_NEAR(p.g, Level(c.g), tolerance) << what;
    EXPECT_NEAR(p.b, Level(c.b), tolerance) << what;
}

// An orthographic camera looking along +z at unlit quads on a flat grey-blue sky.
struct QuadStage : RenderTest::Stage {
    static constexpr Color kSky{0.2F, 0.4F, 0.6F, 1.0F};

    Engine::Camera* camera = nullptr;

    void Build() {
        Engine::GameObject& c = rt.World().CreateObject("Camera");
        camera = &c.AddComponent<Engine::Camera>();
        Engine::Camera::Def d;
        d.orthographic = true;
        d.orthographicSize = 2.0F;
        d.background = d.skyTop = kSky;
        camera->Configure(d);
        c.Transform().SetPosition({0, 0, -10});
    }
    Engine::MeshRenderer& Quad(Engine::Vector3 centre, Engine::Vector3 size, Color color, int queue = -1) {
        Engine::GameObject& o = rt.World().CreateObject("Quad");
        o.Transform().SetPosition(centre);
        o.Transform().SetLocalScale(size);
        o.AddComponent<Engine::MeshFilter>().SetMesh(Engine::PrimitiveMesh(Engine::PrimitiveType::Box));
        auto& r = o.AddComponent<Engine::MeshRenderer>();
        auto m = std::make_shared<Material>(*Engine::Shader::Find("Unlit"));
        m->SetColor(color);
        m->SetRenderQueue(queue);
        r.SetSharedMaterials({m});
        return r;
    }
    Pixel At(Engine::Vector3 world) {
        const Engine::Image img = graphics->Snapshot();
        const Engine::Vector3 s = camera->WorldToScreenPoint(world);
        return img.AtScreen(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

TEST(RenderModes, SwitchingAMaterialChangesBlendingAndDepthWritesAsTheTableSays) {
    QuadStage s;
    REQUIRE_GL(s, 200, 200);
    s.Build();
    // The material under test covers the left and middle; a probe quad behind it covers the
    // middle and right and is drawn later (queue 3100), so depth writes decide the middle.
    Engine::MeshRenderer& subject = s.Quad({-0.5F, 0, 0}, {2, 2, 0.1F}, {1, 0, 0, 0.5F});
    s.Quad({0.5F, 0, 5}, {2, 2, 0.1F}, {0, 1, 0, 1}, 3100);
    const Engine::Vector3 alone{-1.2F, 0, 0};
    const Engine::Vector3 overlap{0, 0, 0};
    const Color sky = QuadStage::kSky;
    const Color blended{0.5F + 0.5F * sky.r, 0.5F * sky.g, 0.5F * sky.b};
    struct Case {
        ModeRow row;
        float alpha;
        Color alone, overlap;
    } cases[] = {
        {kOpaque, 0.5F, {1, 0, 0}, {1, 0, 0}}, {kCutout, 0.5F, {1, 0, 0}, {1, 0, 0}},
        {kCutout, 0.3F, sky, {0, 1, 0}},  // below the cut-off: nothing drawn, nothing hidden
        {kFade, 0.5F, blended, {0, 1, 0}},     {kTransparent, 0.5F, blended, {0, 1, 0}},
        {kOpaque, 0.5F, {1, 0, 0}, {1, 0, 0}},  // and back
    };
    Material& m = *subject.Materials()[0];
    for (const Case& c : cases) {
        Apply(m, c.row);
        m.SetColor({1, 0, 0, c.alpha});
        ExpectPixel(s.At(alone), c.alone, std::string(c.row.name) + " over the sky");
        ExpectPixel(s.At(overlap), c.overlap, std::string(c.row.name) + " in front of a later quad");
    }
    // Without the keyword the shader writes full alpha, so the same factors cover the sky.
    Apply(m, kTransparent);
    m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    ExpectPixel(s.At(alone), {1, 0, 0}, "Transparent factors without the premultiply keyword");
}

TEST(RenderModes, TransparentObjectsDrawBackToFrontByQueueThenDistance) {
    QuadStage s;
    REQUIRE_GL(s, 200, 200);
    s.Build();
    const ModeRow fade = kFade;
    auto fadeQuad = [&](float z, Color c, int queue) {
        Material& m = *s.Quad({0, 0, z}, {2, 2, 0.1F}, c).Materials()[0];
        Apply(m, fade);
        m.SetRenderQueue(queue);
    };
    // Made near first so that list order alone would draw them wrongly.
    fadeQuad(1, {1, 0, 0, 0.5F}, 3000);
    fadeQuad(4, {0, 0, 1, 0.5F}, 3000);
    const Color sky = QuadStage::kSky;
    const Color blueOverSky{0.5F * sky.r, 0.5F * sky.g, 0.5F + 0.5F * sky.b};
    const Color redOverThat{0.5F + 0.5F * blueOverSky.r, 0.5F * blueOverSky.g, 0.5F * blueOverSky.b};
    ExpectPixel(s.At({0, 0, 0}), redOverThat, "the nearer red quad is drawn last");
    fadeQuad(8, {0, 1, 0, 0.5F}, 3100);
    const Color greenOverAll{0.5F * redOverThat.r, 0.5F + 0.5F * redOverThat.g, 0.5F * redOverThat.b};
    ExpectPixel(s.At({0, 0, 0}), greenOverAll, "a later queue draws after, however far");
}

}  // namespace
