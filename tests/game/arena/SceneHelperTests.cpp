#include "ArenaFixture.h"
#include "arena/CameraResizer.h"
#include "arena/ObjRoatate.h"

namespace {

TEST(CameraResizer, NarrowScreensShowTheWidthOfANineBySixteenScreen) {
    struct Case {
        int width, height;
        float size;
    };
    for (const Case c : {Case{1080, 1920, 6.0F}, Case{1080, 2340, 0.5625F / (1080.0F / 2340.0F) * 6.0F},
                         Case{1242, 2688, 0.5625F / (1242.0F / 2688.0F) * 6.0F}, Case{1920, 1080, 6.0F},
                         Case{1536, 2048, 6.0F}, Case{0, 0, 6.0F}}) {
        EXPECT_NEAR(Arena::CameraResizer::SizeFor(c.width, c.height), c.size, 1e-4F) << c.width << "x" << c.height;
    }
    EXPECT_NEAR(Arena::CameraResizer::SizeFor(1080, 2340), 7.3125F, 1e-3F);
}

TEST(ObjRoatate, TurnsHalfARoundEverySecondAboutTheVertical) {
    ArenaTesting::ArenaRig rig;
    Engine::GameObject& o = rig.World().CreateObject("Spinner");
    rig.runtime.AppScope().Inject(o.AddComponent<Arena::ObjRoatate>());
    struct Case {
        int frames;
        Engine::Vector3 forward;
    };
    int done = 0;
    rig.Frames(1);
    for (const Case c : {Case{30, {1, 0, 0}}, Case{60, {0, 0, -1}}, Case{90, {-1, 0, 0}}, Case{120, {0, 0, 1}},
                         Case{150, {1, 0, 0}}}) {
        rig.Frames(c.frames - done);
        done = c.frames;
        const Engine::Vector3 f = o.Transform().Forward();
        EXPECT_LT((f - c.forward).Magnitude(), 0.08F) << "after " << c.frames << " frames: " << f.x << ", " << f.z;
    }
}

}  // namespace
