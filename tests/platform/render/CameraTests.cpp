#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/RenderScene.h"
#include "support/HeadlessRuntime.h"

namespace {

using Engine::Camera;
using Engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct CameraStage {
    TestSupport::HeadlessRuntime rt;

    Camera& Make(bool orthographic, Vector3 position, Vector3 euler, bool main = true) {
        Engine::GameObject& o = rt.World().CreateObject("Cam");
        o.Transform().SetPosition(position);
        o.Transform().SetEulerAngles(euler);
        auto& c = o.AddComponent<Camera>();
        Camera::Def d;
        d.fieldOfView = 50.0F;
        d.orthographic = orthographic;
        d.orthographicSize = 6.0F;
        d.main = main;
        c.Configure(d);
        return c;
    }
};

TEST(CameraProjection, KnownPointsLandWhereTheLensPutsThem) {
    CameraStage s;
    s.rt.runtime.Input().SetScreenSize(600, 1200);
    Camera& persp = s.Make(false, {1, 2, 3}, {0, 0, 0});
    const float halfHeight = 10.0F * std::tan(25.0F * 0.017453292F);
    struct Case {
        Vector3 world;
        Vector3 viewport;
    } cases[] = {
        {{1, 2, 13}, {0.5F, 0.5F, 10}},
        {{1, 2 + halfHeight, 13}, {0.5F, 1.0F, 10}},
        {{1 - halfHeight * 0.5F, 2 - halfHeight, 13}, {0.0F, 0.0F, 10}},
        {{1, 2, 3.5F}, {0.5F, 0.5F, 0.5F}},
    };
    for (const Case& c : cases) ExpectNear(persp.WorldToViewportPoint(c.world), c.viewport, 1e-4F, "perspective");
    ExpectNear(persp.WorldToScreenPoint({1, 2 + halfHeight, 13}), {300, 1200, 10}, 1e-2F, "screen pixels");
    EXPECT_FLOAT_EQ(persp.Aspect(), 0.5F);

    persp.SetOrthographic(true);
    ExpectNear(persp.WorldToViewportPoint({1 + 3, 2 + 6, 20}), {1, 1, 17}, 1e-4F, "orthographic corner");
    ExpectNear(persp.WorldToViewportPoint({1, 2, 50}), {0.5F, 0.5F, 47}, 1e-4F, "orthographic centre");
}

TEST(CameraProjection, ViewportAndWorldAreInversesForTiltedCameras) {
    CameraStage s;
    s.rt.runtime.Input().SetScreenSize(540, 960);
    const Vector3 points[] = {{0, 0, 0}, {3, 0, 5}, {-4, 1.5F, 12}, {2, -1, 30}, {-1, 0.2F, 2}};
    for (bool ortho : {false, true}) {
        Camera& c = s.Make(ortho, {3.8F, 9.2F, -9.7F}, {32.898F, -15.788F, -0.135F});
        for (Vector3 p : points) {
            const Vector3 v = c.WorldToViewportPoint(p);
            ExpectNear(c.ViewportToWorldPoint(v), p, 2e-3F, ortho ? "orthographic" : "perspective");
            const Vector3 sp = c.WorldToScreenPoint(p);
            ExpectNear(c.ScreenToWorldPoint(sp), p, 2e-3F, "screen round trip");
            const Engine::Ray ray = c.ScreenPointToRay(sp);
            const Vector3 toPoint = (p - ray.origin).Normalized();
            EXPECT_GT(Vector3::Dot(toPoint, ray.direction), 0.99999F) << "the ray passes through the point";
        }
        s.rt.World().Destroy(c.gameObject());
        s.rt.Frames(1);
    }
}

TEST(CameraProjection, PointsBehindTheCameraHaveNegativeDepth) {
    CameraStage s;
    Camera& c = s.Make(false, {0, 0, 0}, {0, 90, 0});
    EXPECT_NEAR(c.WorldToViewportPoint({5, 0, 0}).z, 5.0F, 1e-4F) << "yawed 90 degrees it looks along +x";
    EXPECT_LT(c.WorldToViewportPoint({-5, 0, 0}).z, 0.0F);
}

TEST(CameraProjection, MainIsTheFirstEnabledCameraMarkedMain) {
    CameraStage s;
    EXPECT_EQ(Camera::Main(s.rt.World()), nullptr);
    Camera& side = s.Make(false, {}, {}, false);
    EXPECT_EQ(Camera::Main(s.rt.World()), nullptr) << "a camera not marked main never is";
    Camera& a = s.Make(false, {}, {});
    Camera& b = s.Make(false, {}, {});
    EXPECT_EQ(Camera::Main(s.rt.World()), &a);
    a.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(s.rt.World()), &b);
    b.SetEnabled(false);
    EXPECT_EQ(Camera::Main(s.rt.World()), nullptr);
    s.rt.World().Destroy(side.gameObject());
    a.gameObject().SetActive(true);
    s.rt.Frames(1);
    EXPECT_EQ(Camera::Main(s.rt.World()), &a);
}

}  // namespace
