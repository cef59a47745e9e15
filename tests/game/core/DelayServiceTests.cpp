#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DelayService.h"
#include "support/AllocationCounter.h"

namespace {

using Core::Callback;
using Core::DelayService;

struct DelayServiceTest : ::testing::Test {
    DelayServiceTest() { service.Construct(time); }
    // Advances both clocks by whole frames of 1/60 s.
    void Advance(int frames) {
        for (int i = 0; i < frames; ++i) {
            time.BeginFrame(real);
            real += 1.0 / 60.0;
        }
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Advance(1);
            service.Tick();
        }
    }
    Engine::Time time;
    double real = 0.0;
    DelayService service;
    std::vector<std::string> ran;
};

TEST_F(DelayServiceTest, ZeroDelayRunsOnTheNextTickAndDueCallsRunInSchedulingOrder) {
    Tick();
    service.DelayedCall(2.0F, Callback([&] { ran.push_back("2.0"); }), true);
    service.DelayedCall(1.0F, Callback([&] { ran.push_back("1.0"); }), true);
    service.DelayedCall(0.0F, Callback([&] { ran.push_back("now"); }), true);
    Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
    Advance(180);  // both become due before one Tick
    service.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "2.0", "1.0"}));
    EXPECT_EQ(service.DelayedCallsCount(), 0);
}

TEST_F(DelayServiceTest, ScaledCallWaitsWhileTimeScaleIsZeroButRealTimeCallDoesNot) {
    Tick();
    time.SetTimeScale(0.0F);
    service.DelayedCall(0.5F, Callback([&] { ran.push_back("game"); }), false);
    service.DelayedCall(0.5F, Callback([&] { ran.push_back("real"); }), true);
    Tick(120);
    EXPECT_EQ(ran, (std::vector<std::string>{"real"}));
    time.SetTimeScale(1.0F);
    Tick(31);
    EXPECT_EQ(ran, (std::vector<std::string>{"real", "game"}));
}

TEST_F(DelayServiceTest, CallsScheduledFromACallbackStayUntilDue) {
    Tick();
    service.DelayedCall(1.0F, Callback([&] {
                            ran.push_back("outer");
                            service.DelayedCall(0.5F, Callback([&] { ran.push_back("inner"); }), true);
                        }),
                        true);
    Tick(60);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
    EXPECT_EQ(service.DelayedCallsCount(), 1);
    Tick(30);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

struct Target {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() { hits += 100; }
};

TEST_F(DelayServiceTest, RemovalByCallbackByHandleAndAll) {
    Tick();
    Target t;
    service.DelayedCall(0.1F, Callback::Of(&t, &Target::Hit), true);
    service.DelayedCall(0.1F, Callback::Of(&t, &Target::Hit), false);
    service.DelayedCall(0.1F, Callback::Of(&t, &Target::Other), true);
    service.DelayedCall(
        0.1F, Core::ObjectArray{std::string("kept")},
        Core::ParamCallback([&](const Core::ObjectArray& p) { ran.push_back(std::any_cast<std::string>(p.at(0))); }),
        true);
    const int dropped = service.DelayedCall(
        0.1F, Core::ObjectArray{std::string("dropped")},
        Core::ParamCallback([&](const Core::ObjectArray& p) { ran.push_back(std::any_cast<std::string>(p.at(0))); }),
        true);
    service.RemoveDelayedCallsTo(Callback::Of(&t, &Target::Hit));  // both entries with the same object and method
    service.RemoveAtIndex(dropped);
    EXPECT_EQ(service.DelayedCallsCount(), 2);
    Tick(10);
    EXPECT_EQ(t.hits, 100);
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(service.DelayedCallsCount(), 0);
    service.RemoveAtIndex(dropped);  // a stale handle matches nothing
    service.DelayedCall(5.0F, Callback([] {}), true);
    service.RemoveAll();
    EXPECT_EQ(service.DelayedCallsCount(), 0);
}

TEST_F(DelayServiceTest, TickAllocatesNothingWhenEmptyOrWaiting) {
    Tick();
    service.DelayedCall(100.0F, Callback([] {}), true);
    Tick(3);
    TestSupport::AllocationScope scope;
    Tick(60);
    service.RemoveAll();
    Tick(60);
    EXPECT_EQ(scope.Count(), 0U);
}

}  // namespace
