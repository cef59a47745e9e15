// The engine core's per-frame costs: an idle frame, a frame with a hundred updating
// components, and firing one signal to ten subscribers.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/di/SignalBus.h"
#include "platform/engine/Runtime.h"
#include "platform/scene/GameObject.h"

namespace {

void IdleFrame(benchmark::State& state) {
    Engine::Runtime rt({}, std::make_unique<Engine::VirtualClock>());
    rt.Frame();
    for (auto _ : state) rt.Frame();
}
BENCHMARK(IdleFrame);

class Turner : public Engine::Component {
public:
    void Update() override { transform().Rotate({0, 1, 0}); }
};

void FrameWithHundredComponents(benchmark::State& state) {
    Engine::Runtime rt({}, std::make_unique<Engine::VirtualClock>());
    for (int i = 0; i < 100; ++i) rt.GetWorld().CreateObject("T").AddComponent<Turner>();
    rt.Frame();
    for (auto _ : state) rt.Frame();
}
BENCHMARK(FrameWithHundredComponents);

struct Ping {
    int Value = 0;
};

struct Listener {
    int sum = 0;
    void On(const Ping& p) { sum += p.Value; }
};

void FireToTenSubscribers(benchmark::State& state) {
    Engine::SignalBus bus;
    bus.DeclareSignal<Ping>();
    Listener listeners[10];
    for (Listener& l : listeners) bus.Subscribe<Ping>(&l, &Listener::On);
    int i = 0;
    for (auto _ : state) {
        bus.Fire(Ping{++i});
        benchmark::DoNotOptimize(listeners[9].sum);
    }
}
BENCHMARK(FireToTenSubscribers);

}  // namespace

BENCHMARK_MAIN();
