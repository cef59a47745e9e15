#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../../../bench/render/MatchFrame.h"
#include "RenderTestSupport.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "platform/render/TextLabel.h"
#include "support/AllocationCounter.h"

namespace {

std::string CaptureCreate(RenderTest::Stage& s, const Engine::GraphicsOptions& o, bool& made) {
    Engine::Log::SetQuiet(true);
    Engine::Log::BeginCapture();
    s.graphics = Engine::Graphics::Create(s.rt.runtime, o);
    made = s.graphics != nullptr;
    Engine::Log::SetQuiet(false);
    return Engine::Log::EndCapture();
}

TEST(Graphics, MissingAssetsAreOneErrorLineNamingTheFile) {
    const std::string empty = ::testing::TempDir() + "/no-shaders";
    std::filesystem::create_directories(empty);
    struct Case {
        Engine::GraphicsOptions options;
        std::string mentions;
    } cases[] = {
        {{.offscreen = true, .installInput = false, .shaderFolder = empty}, empty + "/standard.vert"},
        {{.offscreen = true, .installInput = false, .fontFile = "/nowhere/Label.ttf"}, "/nowhere/Label.ttf"},
    };
    for (const Case& c : cases) {
        RenderTest::Stage s;
        bool made = true;
        const std::string log = CaptureCreate(s, c.options, made);
        EXPECT_FALSE(made);
        EXPECT_NE(log.find(c.mentions), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

TEST(Graphics, NoDisplayIsAClearErrorPointingToHeadless) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    RenderTest::Stage s;
    bool made = true;
    const std::string log = CaptureCreate(s, {.installInput = false}, made);
    if (previous != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    EXPECT_FALSE(made);
    EXPECT_NE(log.find("Cannot open a window"), std::string::npos) << log;
    EXPECT_NE(log.find("--headless"), std::string::npos) << log;
}

TEST(Graphics, WritesTheScreenshotOnceTheRunReachesItsTime) {
    const std::string file = ::testing::TempDir() + "/shots/at-half-second.png";
    std::filesystem::remove(file);
    RenderTest::Stage s;
    REQUIRE_GL(s, 360, 640, {.screenshotPath = file, .screenshotAt = 0.5});
    s.LoadDemo();
    EXPECT_EQ(s.rt.runtime.Input().ScreenWidth(), 360) << "Input follows the window";
    s.rt.Frames(25);
    EXPECT_FALSE(std::filesystem::exists(file)) << "not before its time";
    s.rt.Frames(10);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(s.graphics->ScreenshotWritten());
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[2], 'N');
    const auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 360);
    EXPECT_EQ(be32(20), 640);
}

TEST(Graphics, AMatchFrameTakesFewerThanFortyDrawCallsAndAllocatesNothing) {
    RenderTest::Stage s;
    REQUIRE_GL(s, 360, 640);
    Engine::Camera& camera =
        RenderBench::BuildMatchFrame(s.rt.runtime, std::string(TAMBERLOK_ASSETS) + "/templates/demo");
    struct Case {
        const char* view;
        Engine::Vector3 target;
        float distance;
    } cases[] = {{"match view", {0, 0, -4}, 17.5F}, {"whole arena", {0, 0, 0}, 70.0F}};
    for (const Case& c : cases) {
        RenderBench::PlaceCamera(camera, c.target, c.distance);
        s.rt.Frames(3);
        TestSupport::AllocationScope scope;
        s.rt.Frames(2);
        EXPECT_EQ(scope.Count(), 0U) << c.view;
        const Engine::RenderStats& st = s.graphics->Stats();
        EXPECT_LT(st.drawCalls, 40) << c.view;
        EXPECT_GT(st.instances, c.distance > 50 ? 700 : 100) << c.view << ": the frame really holds the match";
        std::string err;
        EXPECT_TRUE(s.graphics->Snapshot().SavePng(
            ::testing::TempDir() + "/match-" + std::to_string(static_cast<int>(c.distance)) + ".png", err));
    }
}

// Hats from two templates with the same parts, and posts made of one other box: each
// primitive is one instanced draw, and drawing by parts looks as drawing the baked mesh.
TEST(Graphics, AlikePartsOfAnyTemplateShareOneInstancedDrawAndLookAsTheBakedMesh) {
    RenderTest::Stage s;
    REQUIRE_GL(s, 240, 240);
    Engine::TemplateLibrary& t = s.rt.runtime.Templates();
    const std::string hat = R"({"components": [{"type": "MeshFilter", "parts": [
        {"primitive": "Capsule", "scale": [0.5, 0.3, 0.5]},
        {"primitive": "Box", "position": [0, 0.4, 0], "rotation": [0, 30, 0], "scale": [0.8, 0.1, 0.8], "slot": 1}]},
        {"type": "MeshRenderer", "materials": [{"color": [1, 0.2, 0.2, 1]}, {"color": [0.2, 0.3, 1, 1]}]}]})";
    t.AddFromText("HatA", hat);
    t.AddFromText("HatB", hat);
    t.AddFromText("Post", R"({"components": [{"type": "MeshFilter", "parts": [{"primitive": "Box",
        "position": [0, 0.5, 0], "scale": [0.2, 1, 0.2]}]}, {"type": "MeshRenderer", "materials": [{"color": [0.9, 0.9, 0.2, 1]}]}]})");
    std::vector<Engine::MeshFilter*> filters;
    for (int i = 0; i < 15; ++i) {
        const char* name = i % 3 == 0 ? "HatA" : i % 3 == 1 ? "HatB" : "Post";
        const Engine::Vector3 at{static_cast<float>(i % 5) - 2.0F, 0, static_cast<float>(i / 5) - 1.0F};
        filters.push_back(t.Instantiate(name, {.position = at}).GetComponent<Engine::MeshFilter>());
    }
    Engine::GameObject& sun = s.rt.World().CreateObject("Sun");
    sun.Transform().SetEulerAngles({50, -35, 0});
    sun.AddComponent<Engine::Light>();
    Engine::GameObject& eye = s.rt.World().CreateObject("Main Camera");
    eye.AddComponent<Engine::Camera>();
    eye.Transform().SetPositionAndRotation({0, 6, -7}, Engine::Quaternion::Euler(40, 0, 0));
    s.rt.Frames(2);
    EXPECT_EQ(filters[0]->SharedMesh(), filters[1]->SharedMesh()) << "alike descriptions share one mesh";
    EXPECT_EQ(s.graphics->Stats().drawCalls, 2) << "one draw of capsules, one of boxes";
    EXPECT_EQ(s.graphics->Stats().instances, 10 * 2 + 5);
    const Engine::Image byParts = s.graphics->Snapshot();

    for (Engine::MeshFilter* f : filters) {
        const Engine::Mesh& m = *f->SharedMesh();
        f->SetMesh(std::make_shared<const Engine::Mesh>(m.Name(), m.Vertices(), m.Indices(), m.SubMeshes()));
    }
    s.rt.Frames(1);
    EXPECT_GT(s.graphics->Stats().drawCalls, 2) << "baked meshes draw one call per mesh and slot";
    const Engine::Image baked = s.graphics->Snapshot();
    int different = 0;
    int coloured = 0;
    for (int y = 0; y < baked.Height(); ++y) {
        for (int x = 0; x < baked.Width(); ++x) {
            const Engine::Pixel a = byParts.At(x, y);
            const Engine::Pixel b = baked.At(x, y);
            if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 8) ++different;
            if (b.r > 2 * b.b || b.b > 2 * b.r) ++coloured;
        }
    }
    EXPECT_GT(coloured, 2000) << "the hats are in view";
    EXPECT_LT(different, baked.Width() * baked.Height() / 200) << "at most a few edge pixels differ";
}

int PixelsApart(const Engine::Image& a, const Engine::Image& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Engine::Pixel p = a.At(x, y);
            const Engine::Pixel q = b.At(x, y);
            if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 24) ++n;
        }
    }
    return n;
}

// A score popup: a label on a sign node that a tween scales, and a name sign that is
// switched off. The text follows the node's scale and vanishes at scale zero or when off.
TEST(Graphics, ALabelDrawsAtItsNodesScaleAndNotAtScaleZeroOrWhenItsNodeIsOff) {
    RenderTest::Stage s;
    REQUIRE_GL(s, 240, 240);
    Engine::GameObject& eye = s.rt.World().CreateObject("Main Camera");
    eye.AddComponent<Engine::Camera>();
    eye.Transform().SetPosition({0, 0, -6});
    Engine::GameObject& head = s.rt.World().CreateObject("Head");
    Engine::GameObject& sign = s.rt.World().CreateObject("CoinSign", &head);
    auto& label = sign.AddComponent<Engine::TextLabel>();
    label.SetText("+10");
    label.SetSize(1.0F);
    head.SetActive(false);
    s.rt.Frames(2);
    EXPECT_FALSE(label.Drawn());
    EXPECT_TRUE(s.rt.World().GetSystem<Engine::RenderScene>().Labels.Items().empty())
        << "an inactive node's label is not listed";
    const Engine::Image none = s.graphics->Snapshot();

    head.SetActive(true);
    struct Step {
        float scale;
        int atLeast, atMost;
    };
    int full = 0;
    for (const Step st : {Step{1.0F, 400, 240 * 240}, Step{0.5F, 1, 0}, Step{0.0F, 0, 0}}) {
        SCOPED_TRACE(st.scale);
        sign.Transform().SetLocalScale(Engine::Vector3::One() * st.scale);
        s.rt.Frames(1);
        const int apart = PixelsApart(s.graphics->Snapshot(), none);
        if (st.scale == 1.0F) full = apart;
        EXPECT_EQ(label.Drawn(), st.scale > 0.0F);
        if (st.scale == 0.5F) {
            EXPECT_GT(apart, full / 8) << "half the size, about a quarter of the pixels";
            EXPECT_LT(apart, full / 2);
        } else {
            EXPECT_GE(apart, st.atLeast);
            EXPECT_LE(apart, st.atMost);
        }
    }
    head.Transform().SetLocalScale({2, 2, 2});
    sign.Transform().SetLocalScale({0.75F, 0.75F, 0.75F});
    EXPECT_FLOAT_EQ(label.NodeScale().x, 1.5F) << "the parents' scale counts too";
    EXPECT_FLOAT_EQ(label.NodeScale().y, 1.5F);
    sign.SetActive(false);
    s.rt.Frames(1);
    EXPECT_EQ(PixelsApart(s.graphics->Snapshot(), none), 0) << "switched off, it is gone";
}

// Where a label's pixels fall: the columns that differ from a frame without it, and the
// columns of its mark's green fill.
struct LabelColumns {
    int left = 1 << 20, right = -1;  // anything drawn
    int greenLeft = 1 << 20, greenRight = -1;
    int whiteLeft = 1 << 20;  // the text's white fill
    int green = 0;
};

LabelColumns ColumnsOf(const Engine::Image& shot, const Engine::Image& none) {
    LabelColumns c;
    for (int y = 0; y < shot.Height(); ++y) {
        for (int x = 0; x < shot.Width(); ++x) {
            const Engine::Pixel p = shot.At(x, y);
            const Engine::Pixel q = none.At(x, y);
            if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) <= 24) continue;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            if (p.g > 180 && p.r < 90 && p.b < 90) {
                ++c.green;
                c.greenLeft = std::min(c.greenLeft, x);
                c.greenRight = std::max(c.greenRight, x);
            }
            if (p.r > 220 && p.g > 220 && p.b > 220) c.whiteLeft = std::min(c.whiteLeft, x);
        }
    }
    return c;
}

// A rival's name plate: its mark stands before the name, the two centred together over the
// character, and it fades with the name; without a mark the name alone is centred.
TEST(Graphics, ALabelsMarkStandsBeforeItsTextCentredWithItAndFadesWithIt) {
    RenderTest::Stage s;
    REQUIRE_GL(s, 320, 120);
    Engine::GameObject& eye = s.rt.World().CreateObject("Main Camera");
    eye.AddComponent<Engine::Camera>();
    eye.Transform().SetPosition({0, 0, -6});
    Engine::GameObject& sign = s.rt.World().CreateObject("NameSign");
    sign.SetActive(false);
    s.rt.Frames(1);
    const Engine::Image none = s.graphics->Snapshot();
    auto& label = sign.AddComponent<Engine::TextLabel>();
    label.SetText("HHH");
    label.SetSize(0.8F);
    label.SetMark({{-0.5F, -0.5F}, {0.5F, -0.5F}, {0.5F, 0.5F}, {-0.5F, 0.5F}}, Engine::Color{0, 1, 0, 1});
    sign.SetActive(true);
    s.rt.Frames(1);
    const LabelColumns marked = ColumnsOf(s.graphics->Snapshot(), none);
    EXPECT_GT(marked.green, 30) << "the mark is filled with its colour";
    EXPECT_LT(marked.greenRight, marked.whiteLeft) << "the mark stands before the text";
    EXPECT_NEAR(0.5F * static_cast<float>(marked.left + marked.right), 160.0F, 3.0F) << "centred together";

    label.SetColor({1, 1, 1, 0});
    s.rt.Frames(1);
    EXPECT_EQ(ColumnsOf(s.graphics->Snapshot(), none).right, -1) << "faded out with its label";

    label.SetColor(Engine::Color::White());
    label.SetMark({}, Engine::Color{0, 1, 0, 1});
    s.rt.Frames(1);
    const LabelColumns plain = ColumnsOf(s.graphics->Snapshot(), none);
    EXPECT_EQ(plain.green, 0) << "fewer than three points remove the mark";
    EXPECT_NEAR(0.5F * static_cast<float>(plain.left + plain.right), 160.0F, 3.0F);
    EXPECT_GT(plain.left, marked.left) << "the name alone is narrower";
}

// A knife falling past the lens: surfaces nearer than the camera's near fade are not
// drawn, thinned out across it, and drawn whole beyond it; with no near fade all are drawn.
TEST(Graphics, SurfacesRightInFrontOfTheLensThinOutAcrossTheCamerasNearFade) {
    RenderTest::Stage s;
    REQUIRE_GL(s, 200, 200);
    Engine::GameObject& eye = s.rt.World().CreateObject("Main Camera");
    auto& camera = eye.AddComponent<Engine::Camera>();
    s.rt.runtime.Templates().AddFromText("Plate", R"({"components": [{"type": "MeshFilter", "primitive": "Box"},
        {"type": "MeshRenderer", "materials": [{"color": [0.9, 0.1, 0.1, 1]}]}]})");
    Engine::GameObject& plate = s.rt.runtime.Templates().Instantiate("Plate", {});
    plate.SetActive(false);
    s.rt.Frames(1);
    const Engine::Image empty = s.graphics->Snapshot();
    plate.SetActive(true);
    struct Case {
        Engine::Vector2 fade;
        float distance;
        float lowShare, highShare;  // of the pixels the plate covers without a fade
    };
    for (const Case c : {Case{{2, 4}, 1.5F, 0, 0}, Case{{2, 4}, 3.0F, 0.3F, 0.7F}, Case{{2, 4}, 5.0F, 1, 1},
                         Case{{0, 0}, 1.5F, 1, 1}}) {
        SCOPED_TRACE(c.distance);
        // The plate fills the same part of the view at every distance.
        plate.Transform().SetPosition({0, 0, c.distance});
        plate.Transform().SetLocalScale({c.distance * 0.5F, c.distance * 0.5F, 0.05F});
        camera.SetNearFade({});
        s.rt.Frames(1);
        const int whole = PixelsApart(s.graphics->Snapshot(), empty);
        ASSERT_GT(whole, 1000);
        camera.SetNearFade(c.fade);
        s.rt.Frames(1);
        const float share = static_cast<float>(PixelsApart(s.graphics->Snapshot(), empty)) / static_cast<float>(whole);
        EXPECT_GE(share, c.lowShare - 0.01F);
        EXPECT_LE(share, c.highShare + 0.01F);
    }
}

// Faded spheres and boxes, alternating from back to front: side by side they take one
// draw per kind; one behind the other they keep their order, one draw each.
TEST(Graphics, BlendedDrawsOfAKindJoinUnlessADrawBetweenThemCoversTheSamePixels) {
    RenderTest::Stage s;
    REQUIRE_GL(s, 240, 240);
    Engine::GameObject& eye = s.rt.World().CreateObject("Main Camera");
    eye.AddComponent<Engine::Camera>();
    eye.Transform().SetPosition({0, 0, -20});
    std::vector<Engine::GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        Engine::GameObject& o = s.rt.World().CreateObject("Faded");
        Engine::MeshFilter::Def mesh;
        mesh.mesh = Engine::PrimitiveMesh(i % 2 == 0 ? Engine::PrimitiveType::Sphere : Engine::PrimitiveType::Box);
        o.AddComponent<Engine::MeshFilter>().SetMesh(mesh.mesh);
        auto& r = o.AddComponent<Engine::MeshRenderer>();
        r.SetSharedMaterials({std::make_shared<Engine::Material>()});
        Engine::Material& m = *r.GetMaterial();
        m.SetColor({1, 0.5F, 0.2F, 0.5F});
        m.SetInt("_SrcBlend", 5);
        m.SetInt("_DstBlend", 10);
        m.SetInt("_ZWrite", 0);
        m.EnableKeyword("_ALPHABLEND_ON");
        m.SetRenderQueue(3000);
        objects.push_back(&o);
    }
    const struct Case {
        const char* layout;
        float across;
        int draws;
    } cases[] = {{"side by side", 2.5F, 2}, {"one behind the other", 0.0F, 6}};
    for (const Case& c : cases) {
        for (int i = 0; i < 6; ++i) {
            const float x = (static_cast<float>(i) - 2.5F) * c.across;
            objects[static_cast<std::size_t>(i)]->Transform().SetPosition({x, 0, static_cast<float>(i) * 1.5F});
        }
        s.rt.Frames(1);
        EXPECT_EQ(s.graphics->Stats().drawCalls, c.draws) << c.layout;
        EXPECT_EQ(s.graphics->Stats().instances, 6) << c.layout;
    }
}

}  // namespace
