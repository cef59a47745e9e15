#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/di/SignalBus.h"

namespace Game {
struct OuterSignal {
    int Value = 0;
};
struct InnerSignal {};
struct NeverDeclared {};
}  // namespace Game

namespace {

using Engine::SignalBus;

class Listener {
public:
    explicit Listener(SignalBus& bus, std::vector<std::string>& log) : _bus(bus), _log(log) {}
    void OnOuter(const Game::OuterSignal& s) {
        _log.push_back("outer " + std::to_string(s.Value) + " begin");
        _bus.Fire(Game::InnerSignal{});
        _log.push_back("outer end");
    }
    void OnInner() { _log.push_back("inner"); }

private:
    SignalBus& _bus;
    std::vector<std::string>& _log;
};

TEST(SignalBus, DeliveryIsSynchronousAndReentrant) {
    SignalBus bus;
    bus.DeclareSignal<Game::OuterSignal>();
    bus.DeclareSignal<Game::InnerSignal>();
    std::vector<std::string> log;
    Listener l(bus, log);
    bus.Subscribe<Game::OuterSignal>(&l, &Listener::OnOuter);
    bus.Subscribe<Game::InnerSignal>(&l, &Listener::OnInner);
    bus.Fire(Game::OuterSignal{7});
    EXPECT_EQ(log, (std::vector<std::string>{"outer 7 begin", "inner", "outer end"}));
}

TEST(SignalBus, UnsubscribeRemovesExactlyTheSameObjectAndMethod) {
    SignalBus bus;
    bus.DeclareSignal<Game::OuterSignal>();
    bus.DeclareSignal<Game::InnerSignal>();
    std::vector<std::string> log;
    Listener a(bus, log);
    Listener b(bus, log);
    bus.Subscribe<Game::InnerSignal>(&a, &Listener::OnInner);
    bus.Subscribe<Game::InnerSignal>(&b, &Listener::OnInner);
    bus.Unsubscribe<Game::InnerSignal>(&a, &Listener::OnInner);
    bus.Fire<Game::InnerSignal>();
    EXPECT_EQ(log, (std::vector<std::string>{"inner"})) << "b still hears it";
}

TEST(SignalBus, FiringAnUndeclaredSignalIsAnErrorNamingTheClass) {
    SignalBus bus;
    try {
        bus.Fire(Game::NeverDeclared{});
        FAIL() << "expected an error";
    } catch (const Engine::ContainerError& e) {
        EXPECT_NE(std::string(e.what()).find("Game.NeverDeclared"), std::string::npos) << e.what();
    }
    bus.DeclareSignal<Game::NeverDeclared>();
    EXPECT_NO_THROW(bus.Fire(Game::NeverDeclared{})) << "declared with nobody listening does nothing";
}

TEST(SignalBus, SubscriptionsThroughAChildBusEndWithItWhateverScopeDeclaredTheSignal) {
    SignalBus app;
    app.DeclareSignal<Game::OuterSignal>();
    int appHeard = 0;
    int sceneHeard = 0;
    auto appSub = app.Connect<Game::OuterSignal>([&](const Game::OuterSignal&) { ++appHeard; });
    {
        SignalBus scene(&app);
        scene.DeclareSignal<Game::InnerSignal>();
        auto keep = scene.Connect<Game::OuterSignal>([&](const Game::OuterSignal&) { ++sceneHeard; });
        keep = {};  // dropping the connection ends it
        EXPECT_TRUE(scene.Connect<Game::OuterSignal>([&](const Game::OuterSignal&) { ++sceneHeard; }).Connected())
            << "connected until the temporary is dropped";
        struct Holder {
            int* count;
            void On() { ++*count; }
        } holder{&sceneHeard};
        scene.Subscribe<Game::OuterSignal>(&holder, &Holder::On);
        scene.Fire(Game::OuterSignal{});  // the child fires a parent's signal
        EXPECT_EQ(sceneHeard, 1);
        EXPECT_EQ(appHeard, 1);
        EXPECT_FALSE(app.IsDeclared<Game::InnerSignal>()) << "the parent does not see the child's declarations";
    }
    app.Fire(Game::OuterSignal{});
    EXPECT_EQ(sceneHeard, 1) << "the scene's subscription ended with its bus";
    EXPECT_EQ(appHeard, 2);
}

TEST(SignalBus, AHandlerMayUnsubscribeOthersDuringDelivery) {
    SignalBus bus;
    bus.DeclareSignal<Game::InnerSignal>();
    std::vector<int> order;
    Engine::SignalSubscription second;
    auto first = bus.Connect<Game::InnerSignal>([&](const Game::InnerSignal&) {
        order.push_back(1);
        second.Reset();
    });
    second = bus.Connect<Game::InnerSignal>([&](const Game::InnerSignal&) { order.push_back(2); });
    bus.Fire<Game::InnerSignal>();
    bus.Fire<Game::InnerSignal>();
    EXPECT_EQ(order, (std::vector<int>{1, 1}));
}

}  // namespace
