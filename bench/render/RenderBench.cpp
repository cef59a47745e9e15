// Renderer benchmark: a frame of the match (arena, 45 characters, 300 knives) drawn by
// Mesa's software GL through SDL's offscreen driver at 720 x 1280. Each iteration draws one
// frame and waits for GL to finish, so the time column is milliseconds per frame; the
// counters give draw calls, triangles and instances of the last frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Runtime.h"
#include "platform/install/InstallModules.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderScene.h"
#include "render/MatchFrame.h"

namespace {

struct BenchStage {
    Engine::Runtime runtime{[] {
                                Engine::RuntimeOptions o;
                                o.assetsDir = TAMBERLOK_ASSETS;
                                return o;
                            }(),
                            std::make_unique<Engine::VirtualClock>()};
    std::unique_ptr<Engine::Graphics> graphics;
    Engine::Camera* camera = nullptr;

    bool Open() {
        graphics =
            Engine::InstallModules(
                runtime,
                {.Window =
                     Engine::GraphicsOptions{
                         .width = 720, .height = 1280, .offscreen = true, .vsync = false, .installInput = false}})
                .Window;
        if (!graphics) return false;
        camera = &RenderBench::BuildMatchFrame(runtime, std::string(TAMBERLOK_ASSETS) + "/templates/demo");
        return true;
    }
};

void DrawMatchFrame(benchmark::State& state, Engine::Vector3 target, float distance) {
    BenchStage s;
    if (!s.Open()) {
        state.SkipWithError("no OpenGL ES 3.0 context");
        return;
    }
    RenderBench::PlaceCamera(*s.camera, target, distance);
    for (int i = 0; i < 3; ++i) s.runtime.Frame();
    for (auto _ : state) {
        s.runtime.Frame();
        s.graphics->Finish();
    }
    const Engine::RenderStats& st = s.graphics->Stats();
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["instances"] = st.instances;
}

void BM_MatchView(benchmark::State& state) { DrawMatchFrame(state, {0, 0, -4}, 17.5F); }
void BM_WholeArena(benchmark::State& state) { DrawMatchFrame(state, {0, 0, 0}, 70.0F); }

BENCHMARK(BM_MatchView)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_WholeArena)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
