#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/HeadlessRuntime.h"

namespace {

using Engine::TimeKind;

TEST(Time, GameClockStandsStillAtTimeScaleZeroWhileRealTimeRuns) {
    TestSupport::HeadlessRuntime rt;
    rt.Frames(61);
    EXPECT_DOUBLE_EQ(rt.Time().RealTime(), 1.0);
    EXPECT_NEAR(rt.Time().GameTime(), 1.0, 1e-9);
    rt.Time().SetTimeScale(0.0F);
    rt.Frames(60);
    EXPECT_NEAR(rt.Time().GameTime(), 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(rt.Time().RealTime(), 2.0);
    EXPECT_EQ(rt.Time().DeltaTime(), 0.0F);
    rt.Time().SetTimeScale(0.5F);
    rt.Frames(60);
    EXPECT_NEAR(rt.Time().GameTime(), 1.5, 1e-9);
}

TEST(Time, TimersAndIntervalsFireOnTheirOwnClock) {
    TestSupport::HeadlessRuntime rt;
    rt.Frames(1);
    std::vector<double> gameFires;
    std::vector<double> realFires;
    std::vector<std::int64_t> ticks;
    bool completed = false;
    auto a = rt.runtime.Timers()
                 .Timer(1.0, TimeKind::Game)
                 .Subscribe([&](const std::int64_t&) { gameFires.push_back(rt.Time().RealTime()); },
                            [&] { completed = true; });
    auto b = rt.runtime.Timers().Timer(1.0, TimeKind::Real).Subscribe([&](const std::int64_t&) {
        realFires.push_back(rt.Time().RealTime());
    });
    auto c =
        rt.runtime.Timers().Interval(0.5, TimeKind::Game).Subscribe([&](const std::int64_t& n) { ticks.push_back(n); });
    rt.Time().SetTimeScale(0.0F);
    rt.Frames(60);  // one second frozen
    rt.Time().SetTimeScale(1.0F);
    rt.Frames(60);
    ASSERT_EQ(realFires.size(), 1U);
    EXPECT_NEAR(realFires[0], 1.0, 1e-9);
    ASSERT_EQ(gameFires.size(), 1U);
    EXPECT_NEAR(gameFires[0], 2.0, 1e-9) << "the game-time timer waited out the frozen second";
    EXPECT_TRUE(completed);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{0, 1}));
    c.Dispose();
    rt.Frames(60);
    EXPECT_EQ(ticks.size(), 2U);
}

TEST(Time, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    TestSupport::HeadlessRuntime rt;
    int steps = 0;
    rt.runtime.On(Engine::FramePhase::Fixed, [&] { ++steps; });
    rt.Frames(61);
    EXPECT_EQ(steps, 60);
    rt.Time().SetTimeScale(0.0F);
    rt.Frames(30);
    EXPECT_EQ(steps, 60);
    rt.Time().SetTimeScale(2.0F);
    rt.Frames(30);
    EXPECT_EQ(steps, 120);
}

// A component that runs every step, so the idle frame exercises the whole loop.
class Spinner : public Engine::Component {
public:
    void Update() override { transform().Rotate({0, 1, 0}); }
    void LateUpdate() override { ++count; }
    int count = 0;
};

TEST(Time, AfterCallsOnceUnlessDisposedAndItsHandleEndsWithIt) {
    TestSupport::HeadlessRuntime rt;
    rt.Frames(1);
    Engine::Timers& timers = rt.runtime.Timers();
    std::vector<std::string> calls;
    Engine::Disposable first = timers.After(0.5, [&] { calls.emplace_back("first"); });
    Engine::Disposable dropped = timers.After(0.25, [&] { calls.emplace_back("dropped"); });
    Engine::Disposable real = timers.After(
        0.5, [&] { calls.emplace_back("real"); }, TimeKind::Real);
    EXPECT_TRUE(static_cast<bool>(first));
    EXPECT_FALSE(first.IsDisposed());
    dropped.Dispose();
    EXPECT_TRUE(dropped.IsDisposed());
    rt.Time().SetTimeScale(0.0F);
    rt.Frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"real"})) << "the game clock stood still";
    rt.Time().SetTimeScale(1.0F);
    rt.Frames(29);
    EXPECT_EQ(calls.size(), 1U) << "one frame short";
    rt.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"real", "first"}));
    EXPECT_TRUE(first.IsDisposed()) << "a timer that has run reads as ended";
    // The slots are reused now: an old handle must not reach the timer that took its place.
    Engine::Disposable next = timers.After(0.1, [&] { calls.emplace_back("next"); });
    first.Dispose();
    dropped.Dispose();
    EXPECT_FALSE(next.IsDisposed());
    rt.Frames(10);
    EXPECT_EQ(calls.back(), "next");
    EXPECT_EQ(timers.PendingCount(), 0U);
}

TEST(Time, TimersStartedAndEndedAgainAllocateNothingOnceThePoolHasRoom) {
    TestSupport::HeadlessRuntime rt;
    Engine::Timers& timers = rt.runtime.Timers();
    Engine::CompositeDisposable bag;
    int fired = 0;
    const auto round = [&] {
        for (int i = 0; i < 16; ++i) bag.Add(timers.After(0.05 * (i % 4), [&fired] { ++fired; }));
        rt.Frames(20);
    };
    round();
    TestSupport::AllocationScope scope;
    for (int i = 0; i < 3; ++i) round();
    EXPECT_EQ(scope.Count(), 0U);
    EXPECT_EQ(fired, 64);
}

TEST(Time, ASteadyFrameAllocatesNothing) {
    TestSupport::HeadlessRuntime rt;
    for (int i = 0; i < 20; ++i) rt.World().CreateObject("Spinner").AddComponent<Spinner>();
    auto interval = rt.runtime.Timers().Interval(0.25).Subscribe([](const std::int64_t&) {});
    rt.Frames(5);  // warm up: first-frame steps and list growth
    TestSupport::AllocationScope scope;
    rt.Frames(120);
    EXPECT_EQ(scope.Count(), 0U);
}

// A clock that records how long the loop asks to wait, one frame of 5 ms at a time.
class RecordingClock final : public Engine::IClockSource {
public:
    explicit RecordingClock(std::vector<double>& waits) : _waits(waits) {}
    [[nodiscard]] double Now() const override { return _now; }
    void Advance() override { _now += 0.005; }
    void WaitUntil(double seconds) override { _waits.push_back(seconds - _now); }

private:
    std::vector<double>& _waits;
    double _now = 0.0;
};

TEST(Time, PacingHoldsSixtyFramesASecondUntilASceneAsksForAnotherRate) {
    std::vector<double> waits;
    Engine::Runtime runtime({}, std::make_unique<RecordingClock>(waits));
    const struct Case {
        int target;
        double frame;
    } cases[] = {{-1, 1.0 / 60}, {0, 1.0 / 60}, {30, 1.0 / 30}, {120, 1.0 / 120}};
    for (const Case& c : cases) {
        runtime.Time().SetTargetFrameRate(c.target);
        runtime.Frame();
        runtime.Pace();
        ASSERT_FALSE(waits.empty());
        EXPECT_NEAR(waits.back(), c.frame, 1e-9) << "target " << c.target << ": waits out the rest of the frame";
    }
}

}  // namespace
