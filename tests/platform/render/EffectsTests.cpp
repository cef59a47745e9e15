#include <gtest/gtest.h>

#include <string>

#include "platform/base/Errors.h"
#include "platform/render/Font.h"
#include "platform/render/Graphics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScene.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessRuntime.h"

namespace {

using Engine::ParticleSystem;
using Engine::TrailRenderer;

struct EffectStage {
    TestSupport::HeadlessRuntime rt;

    ParticleSystem& Burst(Engine::GameObject* parent = nullptr, bool looping = false) {
        Engine::GameObject& o = rt.World().CreateObject("Blood", parent);
        auto& p = o.AddComponent<ParticleSystem>();
        ParticleSystem::Def d;
        d.duration = 0.5F;
        d.startLifetime = 1.0F;
        d.burstCount = 12;
        d.looping = looping;
        p.Configure(d);
        return p;
    }
};

TEST(ParticleBurst, IsAliveWhilePlayingOrWhileParticlesLive) {
    EffectStage s;
    ParticleSystem& p = s.Burst();
    EXPECT_FALSE(p.IsAlive()) << "not played yet";
    p.Play();
    EXPECT_EQ(p.ParticleCount(), 12U);
    struct Step {
        int frames;
        bool playing, alive;
    } steps[] = {{27, true, true}, {6, false, true}, {24, false, true}, {6, false, false}};
    for (const Step& st : steps) {
        s.rt.Frames(st.frames);
        EXPECT_EQ(p.IsPlaying(), st.playing) << "at frame " << s.rt.Time().FrameCount();
        EXPECT_EQ(p.IsAlive(false), st.alive) << "at frame " << s.rt.Time().FrameCount();
    }
    EXPECT_EQ(p.ParticleCount(), 0U);
}

TEST(ParticleBurst, ChildrenCountOnlyWhenAskedAndTimeScaleZeroFreezesIt) {
    EffectStage s;
    ParticleSystem& parent = s.Burst();
    ParticleSystem& child = s.Burst(&parent.gameObject());
    child.Play();
    EXPECT_FALSE(parent.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive(true));
    s.rt.Time().SetTimeScale(0.0F);
    s.rt.Frames(300);
    EXPECT_TRUE(child.IsAlive()) << "particles live on game time";
    s.rt.Time().SetTimeScale(1.0F);
    s.rt.Frames(70);
    EXPECT_FALSE(parent.IsAlive(true));

    ParticleSystem& loop = s.Burst(nullptr, true);
    loop.Play();
    s.rt.Frames(600);
    EXPECT_TRUE(loop.IsAlive()) << "a looping effect never ends";
    loop.Stop();
    s.rt.Frames(61);
    EXPECT_FALSE(loop.IsAlive());
}

TEST(Trail, FollowsTheObjectAndRunsOutWhenItStopsEmitting) {
    EffectStage s;
    Engine::GameObject& o = s.rt.World().CreateObject("Runner");
    auto& trail = o.AddComponent<TrailRenderer>();
    TrailRenderer::Def d;
    d.time = 0.5F;
    d.minVertexDistance = 0.1F;
    trail.Configure(d);
    for (int i = 0; i < 40; ++i) {
        o.Transform().SetPosition({static_cast<float>(i) * 0.25F, 0, 0});
        s.rt.Frames(1);
    }
    ASSERT_GE(trail.PointCount(), 2U);
    EXPECT_EQ(trail.GetPoint(0).position, o.Transform().Position()) << "the newest point rides with the object";
    EXPECT_LE(trail.PointCount(), 32U) << "points older than the trail's time are gone";
    EXPECT_FLOAT_EQ(trail.Age(trail.GetPoint(0)), 0.0F);
    EXPECT_GT(trail.Age(trail.GetPoint(trail.PointCount() - 1)), 0.8F);

    const std::size_t before = trail.PointCount();
    for (int i = 0; i < 3; ++i) s.rt.Frames(1);  // standing still adds nothing
    EXPECT_LE(trail.PointCount(), before);
    trail.SetEmitting(false);
    for (int i = 0; i < 40; ++i) {
        o.Transform().Translate({0.3F, 0, 0});
        s.rt.Frames(1);
    }
    EXPECT_EQ(trail.PointCount(), 0U);

    trail.SetEmitting(true);
    for (int i = 0; i < 400; ++i) {
        o.Transform().Translate({0.5F, 0, 0});
        s.rt.Frames(1);
    }
    EXPECT_LE(trail.PointCount(), TrailRenderer::kMaxPoints);
}

TEST(Effects, SteadyFramesDoNotAllocate) {
    EffectStage s;
    ParticleSystem& p = s.Burst(nullptr, true);
    Engine::GameObject& o = s.rt.World().CreateObject("Runner");
    o.AddComponent<TrailRenderer>();
    o.AddComponent<Engine::TextLabel>().SetText("Sn1perWolf");
    p.Play();
    s.rt.Frames(5);
    TestSupport::AllocationScope scope;
    for (int i = 0; i < 120; ++i) {
        o.Transform().Translate({0.2F, 0, 0.1F});
        s.rt.Frames(1);
    }
    EXPECT_EQ(scope.Count(), 0U);
}

TEST(Font, BakesLatinGlyphsAndNamesAMissingFile) {
    const Engine::Font f = Engine::Font::Load(Engine::Graphics::DefaultFontFile());
    EXPECT_GT(f.Measure("WWW"), f.Measure("iii"));
    EXPECT_FLOAT_EQ(f.Measure(""), 0.0F);
    EXPECT_GT(f.GetGlyph('A').u1, f.GetGlyph('A').u0);
    EXPECT_FLOAT_EQ(f.Measure("\xC3\xA9"), f.GetGlyph(0xE9).advance) << "UTF-8 e-acute is one glyph";
    try {
        (void)Engine::Font::Load("/nowhere/NoFont.ttf");
        ADD_FAILURE() << "a missing font loaded";
    } catch (const Engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("/nowhere/NoFont.ttf"), std::string::npos) << e.what();
    }
}

TEST(Font, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        const char* text;
        std::vector<std::uint32_t> codePoints;
    } cases[] = {
        {"Ab", {'A', 'b'}},         {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}}, {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\x80x", {'?', 'x'}},      {"\xC3", {'?'}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> out;
        const std::string_view s(c.text);
        for (std::size_t i = 0; i < s.size();) out.push_back(Engine::Font::NextCodePoint(s, i));
        EXPECT_EQ(out, c.codePoints) << c.text;
    }
}

}  // namespace
