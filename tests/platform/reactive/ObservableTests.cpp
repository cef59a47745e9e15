#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reactive/Observable.h"

namespace {

using Engine::ReactiveProperty;
using Engine::Subject;

TEST(Observable, PropertyDeliversCurrentValueThenChangesButNotEqualValues) {
    ReactiveProperty<int> p(1);
    std::vector<int> seen;
    bool completed = false;
    auto sub = p.Subscribe([&](const int& v) { seen.push_back(v); }, [&] { completed = true; });
    p.SetValue(1);
    p.SetValue(2);
    p.SetValue(2);
    p.SetValue(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    p.Dispose();
    EXPECT_TRUE(completed);
    p.SetValue(4);
    EXPECT_EQ(seen.size(), 3U);
}

TEST(Observable, WhereFirstAndDisposalCompose) {
    Subject<int> s;
    std::vector<int> evens;
    int firstBig = 0;
    int firstCalls = 0;
    auto a = s.AsObservable().Where([](const int& v) { return v % 2 == 0; }).Subscribe([&](const int& v) {
        evens.push_back(v);
    });
    auto b = s.AsObservable().Where([](const int& v) { return v > 2; }).First().Subscribe([&](const int& v) {
        firstBig = v;
        ++firstCalls;
    });
    for (int i = 1; i <= 6; ++i) s.OnNext(i);
    a.Dispose();
    s.OnNext(8);
    EXPECT_EQ(evens, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(firstBig, 3);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(s.ObserverCount(), 0U) << "First ends its upstream subscription and the disposed one is gone";
}

TEST(Observable, SubscribersMayUnsubscribeAndSubscribeDuringDelivery) {
    Subject<int> s;
    std::vector<std::string> log;
    Engine::Disposable second;
    Engine::Disposable late;
    auto first = s.Subscribe([&](const int& v) {
        log.push_back("first " + std::to_string(v));
        second.Dispose();  // removes a later subscriber in the middle of the walk
        if (!late) late = s.Subscribe([&](const int& w) { log.push_back("late " + std::to_string(w)); });
    });
    second = s.Subscribe([&](const int& v) { log.push_back("second " + std::to_string(v)); });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2", "late 2"}))
        << "a removed subscriber is skipped at once; one added during delivery waits for the next value";
}

TEST(Observable, CompositeDisposableEndsEverythingOnceAndLaterAdditionsAtOnce) {
    int ended = 0;
    Engine::CompositeDisposable bag;
    bag.Add(Engine::Disposable::Create([&] { ++ended; }));
    bag.Add(Engine::Disposable::Create([&] { ++ended; }));
    bag.Dispose();
    bag.Dispose();
    EXPECT_EQ(ended, 2);
    bag.Add(Engine::Disposable::Create([&] { ++ended; }));
    EXPECT_EQ(ended, 3);
}

TEST(Observable, ABagDropsEndedSubscriptionsBeforeGrowingAndStaysUsableAfterClear) {
    int ended = 0;
    Engine::CompositeDisposable bag;
    Engine::Disposable live = Engine::Disposable::Create([&] { ++ended; });
    bag.Add(live);
    for (int i = 0; i < 100; ++i) {
        Engine::Disposable shortLived = Engine::Disposable::Create([&] { ++ended; });
        bag.Add(shortLived);
        shortLived.Dispose();
    }
    EXPECT_EQ(ended, 100);
    EXPECT_LE(bag.Count(), 3U) << "the live one and at most the last ended ones";
    bag.Clear();
    EXPECT_EQ(ended, 101) << "the live one ended by the bag, the ended ones not again";
    EXPECT_TRUE(live.IsDisposed());
    bag.Add(Engine::Disposable::Create([&] { ++ended; }));
    EXPECT_EQ(ended, 101) << "a cleared bag keeps what is added";
    EXPECT_EQ(bag.Count(), 1U);
}

}  // namespace
