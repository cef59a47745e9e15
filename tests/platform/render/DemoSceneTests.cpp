#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RenderTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace {

using Engine::Pixel;
using Engine::Vector3;

struct Demo : RenderTest::Stage {
    explicit Demo(bool onDisplay = false) { realWindow = onDisplay; }
    Engine::Camera* camera = nullptr;
    Engine::Image image;

    void Start() {
        LoadDemo();
        camera = Engine::Camera::Main(rt.World());
        ASSERT_NE(camera, nullptr);
        // The rival runs an arc so that its trail has something to show.
        Engine::GameObject* rival = rt.World().Find("Rival");
        ASSERT_NE(rival, nullptr);
        const Vector3 home = rival->Transform().Position();
        for (int i = 0; i < 30; ++i) {
            const float a = static_cast<float>(i) * 0.06F;
            rival->Transform().SetPosition(home + Vector3{std::cos(a) - 1.0F, 0, std::sin(a) * 1.5F});
            rt.Frames(1);
        }
        image = graphics->Snapshot();
    }
    Engine::GameObject& Object(const char* name) {
        Engine::GameObject* o = rt.World().Find(name);
        if (o == nullptr) throw std::runtime_error(std::string("no object ") + name);
        return *o;
    }
    Vector3 Screen(Vector3 world) const { return camera->WorldToScreenPoint(world); }
    Pixel At(Vector3 screen) const {
        return image.AtScreen(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
    }
    // Pixels within a box around a screen point whose colour passes `test`.
    template <class Test>
    int Count(Vector3 screen, int half, Test test) const {
        int n = 0;
        for (int dy = -half; dy <= half; ++dy) {
            for (int dx = -half; dx <= half; ++dx) {
                if (test(image.AtScreen(static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy))) ++n;
            }
        }
        return n;
    }
};

// The strongest of the three channels, by enough to tell colours apart under soft light.
char Dominant(Pixel p) {
    if (p.r > p.g + 40 && p.r > p.b + 40) return 'r';
    if (p.g > p.r + 40 && p.g > p.b + 40) return 'g';
    if (p.b > p.r + 40 && p.b > p.g + 40) return 'b';
    return '-';
}

TEST(DemoScene, ScreenshotShowsSkyGroundAndEveryPrimitiveWhereTheCameraPutsIt) {
    Demo d;
    REQUIRE_GL(d);
    d.Start();
    ASSERT_EQ(d.image.Width(), 540);
    ASSERT_EQ(d.image.Height(), 960);
    std::string err;
    EXPECT_TRUE(d.image.SavePng(::testing::TempDir() + "/demo.png", err)) << err;

    const Pixel sky = d.image.At(270, 2);
    EXPECT_EQ(Dominant(sky), 'b') << "sky " << sky.r << "," << sky.g << "," << sky.b;
    EXPECT_EQ(Dominant(d.At(d.Screen({0.5F, 0, -6}))), 'g') << "grass in front of the rows";
    EXPECT_EQ(Dominant(d.At(d.Screen({4, -0.25F, 7.75F}))), 'b') << "the river";

    struct Case {
        const char* name;
        char dominant;   // '-' for the pale blade: bright rather than coloured
        Vector3 offset;  // from the object's position to a point on its visible surface
    } cases[] = {
        {"Box", 'r', {0, 0, 0}},
        {"Sphere", 'r', {0, 0, 0}},
        {"Capsule", '-', {0, 0, 0}},
        {"Cylinder", 'g', {0, 0, 0}},
        {"Cone", 'b', {0, -0.1F, 0}},
        {"Wedge", 'b', {0, -0.2F, 0}},
        {"KnifeBlade", '-', {0, 0.04F, 0}},
    };
    for (const Case& c : cases) {
        Engine::GameObject& o = d.Object(c.name);
        const Vector3 s = d.Screen(o.Transform().Position() + c.offset);
        const Pixel p = d.At(s);
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(s.x) + "," + std::to_string(s.y) + " is " +
                     std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b));
        const Engine::Color want = o.GetComponent<Engine::MeshRenderer>()->SharedMaterial()->GetColor();
        if (c.dominant != '-') {
            EXPECT_EQ(Dominant(p), c.dominant);
        } else {
            EXPECT_GT(p.r + p.g + p.b, 480) << "pale objects read bright";
        }
        // Hue agrees with the material: the brightest channel of the pixel is the material's.
        const float wantMax = std::max({want.r, want.g, want.b});
        const int pMax = std::max({p.r, p.g, p.b});
        if (want.r == wantMax && want.r > want.b + 0.3F) {
            EXPECT_EQ(p.r, pMax);
        }
    }
}

TEST(DemoScene, EdgesOfAnUnlitQuadSitWithinTwoPixelsOfItsProjection) {
    Demo d;
    REQUIRE_GL(d);
    d.Start();
    Engine::GameObject& quad = d.Object("Opaque");
    const Engine::Transform& t = quad.Transform();
    const Vector3 half = t.LossyScale() * 0.5F;
    const Engine::Color c = quad.GetComponent<Engine::MeshRenderer>()->SharedMaterial()->GetColor();
    const auto isQuad = [&](Pixel p) {
        return std::abs(p.r - static_cast<int>(c.r * 255)) <= 3 && std::abs(p.g - static_cast<int>(c.g * 255)) <= 3 &&
               std::abs(p.b - static_cast<int>(c.b * 255)) <= 3;
    };
    // Midpoints of the front face's four edges, and the way out of the face on screen.
    const Vector3 front = t.Position() - t.Forward() * half.z;
    const Vector3 edges[] = {t.Right() * half.x, -t.Right() * half.x, t.Up() * half.y, -t.Up() * half.y};
    for (const Vector3& e : edges) {
        const Vector3 centre = d.Screen(front);
        const Vector3 edge = d.Screen(front + e);
        const Vector3 out = Vector3{edge.x - centre.x, edge.y - centre.y, 0}.Normalized();
        EXPECT_TRUE(isQuad(d.At(edge - out * 2.5F))) << "just inside the projected edge";
        EXPECT_FALSE(isQuad(d.At(edge + out * 2.5F))) << "just outside the projected edge";
    }
}

TEST(DemoScene, TransparentModesBlendAndOpaqueModesCoverAsTheTableSays) {
    Demo d;
    REQUIRE_GL(d);
    d.Start();
    struct Case {
        const char* name;
        bool blends;
    } cases[] = {{"Opaque", false}, {"Cutout", false}, {"Fade", true}, {"Transparent", true}};
    for (const Case& c : cases) {
        Engine::GameObject& o = d.Object(c.name);
        const Engine::Color col = o.GetComponent<Engine::MeshRenderer>()->SharedMaterial()->GetColor();
        const Vector3 s = d.Screen(o.Transform().Position() - o.Transform().Forward() * 0.1F);
        const Pixel with = d.At(s);
        o.SetActive(false);
        const Pixel behind = d.graphics->Snapshot().AtScreen(static_cast<int>(s.x), static_cast<int>(s.y));
        o.SetActive(true);
        const float a = c.blends ? col.a : 1.0F;
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(with.r, col.r * 255 * a + behind.r * (1 - a), 3);
        EXPECT_NEAR(with.g, col.g * 255 * a + behind.g * (1 - a), 3);
        EXPECT_NEAR(with.b, col.b * 255 * a + behind.b * (1 - a), 3);
    }
}

TEST(DemoScene, EffectsAndLabelsAreDrawnAtTheirPlaces) {
    Demo d;
    REQUIRE_GL(d);
    d.Start();
    const auto red = [](Pixel p) { return p.r > 90 && p.r > p.g * 2 && p.r > p.b * 2; };
    const auto white = [](Pixel p) { return p.r > 235 && p.g > 235 && p.b > 235; };
    const auto pale = [](Pixel p) { return p.b > 170; };  // the grass under the trail is far from blue
    const Vector3 blood = d.Screen(d.Object("Blood").Transform().Position());
    EXPECT_GT(d.Count(blood, 30, red), 10) << "the blood burst";
    const Vector3 sign = d.Screen(d.Object("Player").Transform().Find("Sign")->Position());
    EXPECT_GT(d.Count(sign, 12, white), 15) << "the player's name sign";
    const auto* trail = d.Object("Rival").Transform().Find("Trail")->Owner().GetComponent<Engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    ASSERT_GT(trail->PointCount(), 8U);
    const Vector3 tail = d.Screen(trail->GetPoint(trail->PointCount() / 4).position);
    EXPECT_GT(d.Count(tail, 3, pale), 10) << "the rival's trail";
}

TEST(DemoScene, ARealWindowDrawsTheSameFrameAsTheOffscreenDriver) {
    if (std::getenv("DISPLAY") == nullptr) {
        // Without a display, run this one test again inside a virtual X server.
        if (!std::filesystem::exists("/usr/bin/xvfb-run")) {
            if (RenderTest::InCi()) FAIL() << "xvfb-run is missing";
            GTEST_SKIP() << "no display and no xvfb-run";
        }
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string log = ::testing::TempDir() + "/real-window.log";
        const std::string command = "xvfb-run -a '" + self +
                                    "' --gtest_filter=DemoScene.ARealWindowDrawsTheSameFrameAsTheOffscreenDriver > '" +
                                    log + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << RenderTest::ReadText(log);
        return;
    }
    Engine::Image offscreen;
    {
        Demo d;
        REQUIRE_GL(d);
        d.Start();
        offscreen = d.image;
    }
    Demo d(true);
    REQUIRE_GL(d);
    d.Start();
    ASSERT_EQ(d.image.Width(), offscreen.Width());
    ASSERT_EQ(d.image.Height(), offscreen.Height());
    int differ = 0;
    for (std::size_t i = 0; i < offscreen.Data().size(); ++i) {
        if (std::abs(offscreen.Data()[i] - d.image.Data()[i]) > 1) ++differ;
    }
    EXPECT_EQ(differ, 0) << "channels more than one level apart";
}

}  // namespace
