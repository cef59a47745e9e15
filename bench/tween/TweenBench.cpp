// The tween system's cost per frame with 1,000 running tweens (a quarter each of world
// moves, endless incremental spins, getter/setter floats and yoyo scales), and a whole
// headless frame with them.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/install/InstallModules.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace {

struct Scene {
    Scene() {
        for (int i = 0; i < 250; ++i) {
            const auto f = static_cast<float>(i);
            Engine::Transform& a = rt.GetWorld().CreateObject("mover").Transform();
            tweens.Move(a, {f, 1.0F, -f}, 3.0F).SetLoops(-1, Engine::LoopType::Yoyo);
            Engine::Transform& b = rt.GetWorld().CreateObject("spinner").Transform();
            tweens.Rotate(b, {0.0F, 180.0F, 0.0F}, 1.0F, Engine::RotateMode::FastBeyond360)
                .SetRelative()
                .SetEase(Engine::Ease::Linear)
                .SetLoops(-1, Engine::LoopType::Incremental);
            tweens
                .To([this, i] { return values[static_cast<std::size_t>(i)]; },
                    [this, i](float v) { values[static_cast<std::size_t>(i)] = v; }, 1.0F, 2.0F)
                .SetLoops(-1, Engine::LoopType::Restart);
            tweens.Scale(rt.GetWorld().CreateObject("pulser").Transform(), 1.5F, 0.5F)
                .SetEase(Engine::Ease::OutBack)
                .SetLoops(-1, Engine::LoopType::Yoyo);
        }
        rt.Frame();
        rt.Frame();
    }
    Engine::Runtime rt{{}, std::make_unique<Engine::VirtualClock>()};
    Engine::TweenSystem& tweens = *Engine::InstallModules(rt, {.Tweens = true}).Tweens;
    std::vector<float> values = std::vector<float>(250, 0.0F);
};

void ThousandTweensUpdate(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.tweens.Update();
    state.counters["tweens"] = static_cast<double>(s.tweens.ActiveCount());
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ThousandTweensUpdate)->Unit(benchmark::kMicrosecond);

void FrameWithThousandTweens(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.rt.Frame();
}
BENCHMARK(FrameWithThousandTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
