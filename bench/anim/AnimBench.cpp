// The animation module's per-frame cost: the example humanoid (three layers, a blended
// walk, a weapon stance) on many bodies at once, as a full arena has them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Runtime.h"
#include "platform/install/InstallModules.h"
#include "platform/scene/GameObject.h"

namespace {

// Builds the bones of `controller` below `body`, one object per path element.
void BuildBones(Engine::World& world, Engine::GameObject& body, const Engine::AnimatorController& controller) {
    std::map<std::string, Engine::GameObject*> nodes;
    for (const std::string& path : controller.BonePaths()) {
        Engine::GameObject* parent = &body;
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            const std::string sub = path.substr(0, slash);
            auto it = nodes.find(sub);
            if (it == nodes.end()) {
                it = nodes.emplace(sub, &world.CreateObject(path.substr(start, slash - start), parent)).first;
            }
            parent = it->second;
            start = slash + 1;
        }
    }
}

void AnimateBodies(benchmark::State& state) {
    Engine::RuntimeOptions options;
    options.assetsDir = TAMBERLOK_ASSETS;
    Engine::Runtime rt(options, std::make_unique<Engine::VirtualClock>());
    Engine::AnimationSystem& anim = *Engine::InstallModules(rt, {.Animation = true}).Animation;
    const Engine::AnimatorController* controller = anim.Library().FindController("Humanoid");
    if (controller == nullptr) {
        state.SkipWithError("the example humanoid controller is missing");
        return;
    }
    for (int i = 0; i < state.range(0); ++i) {
        Engine::GameObject& body = rt.GetWorld().CreateObject("Body");
        BuildBones(rt.GetWorld(), body, *controller);
        auto& a = body.AddComponent<Engine::Animator>();
        a.SetController(controller);
        a.SetFloat("Speed", 0.25F + 0.5F * static_cast<float>(i % 3));
        a.SetBool("OneHanded", i % 2 == 0);
    }
    rt.Frame();
    for (auto _ : state) rt.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AnimateBodies)->Arg(1)->Arg(45)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
