// The widget layer's cost per frame for a HUD of 500 widgets (250 rounded pictures, each with
// a 44 px label over it, in a grid of screens): the input step and the refresh when nothing
// changed, when every text changes, and when every picture moves; plus the quads and draw
// calls a whole screen of them makes. CPU only (the renderer's upload is not timed).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/install/InstallModules.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

struct Hud {
    Hud() {
        ui = Engine::InstallModules(rt, {.Widgets = true}).Widgets;
        rt.Input().SetScreenSize(540, 960);
        std::string children;
        for (int i = 0; i < 250; ++i) {
            const int x = (i % 10) * 100 - 450;
            const int y = (i / 10) * 70 - 840;
            children += std::string(i == 0 ? "" : ",") + R"({"name":"Cell)" + std::to_string(i) +
                        R"(","components":[{"type":"RectTransform","sizeDelta":[96,64],"anchoredPosition":[)" +
                        std::to_string(x) + "," + std::to_string(y) +
                        R"(]},{"type":"Image","sprite":"panel","imageType":"sliced","color":"#1E4E8C"}],)" +
                        R"("children":[{"name":"Label","components":[{"type":"RectTransform","anchor":"stretch",)" +
                        R"("sizeDelta":[0,0]},{"type":"Text","text":"0","fontSize":44,"outline":0.08}]}]})";
        }
        rt.Templates().AddFromText("BenchHud", R"({"name":"HUD","components":[{"type":"Canvas","expand":true}],)"
                                               R"("children":[)" +
                                                   children + "]}");
        Engine::GameObject& hud = rt.Templates().Instantiate("BenchHud");
        for (const Engine::Transform* cell : hud.Transform().Children()) {
            cells.push_back(cell->Owner().GetComponent<Engine::Ui::RectTransform>());
            texts.push_back(cell->GetChild(0)->Owner().GetComponent<Engine::Ui::Text>());
        }
        for (int i = 0; i < 10; ++i) rt.Frame();
    }
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions o;
        o.assetsDir = TAMBERLOK_ASSETS;
        return o;
    }
    Engine::Runtime rt{Options(), std::make_unique<Engine::VirtualClock>()};
    Engine::Ui::UiSystem* ui = nullptr;
    std::vector<Engine::Ui::RectTransform*> cells;
    std::vector<Engine::Ui::Text*> texts;
};

Hud& Shared() {
    static Hud hud;
    return hud;
}

void BM_Unchanged(benchmark::State& state) {
    Hud& h = Shared();
    for (auto _ : state) {
        h.ui->ProcessInput();
        h.ui->Refresh();
    }
    state.counters["quads"] = static_cast<double>(h.ui->Batch().vertices.size() / 4);
}
BENCHMARK(BM_Unchanged);

void BM_EveryTextChanges(benchmark::State& state) {
    Hud& h = Shared();
    std::vector<std::string> numbers;
    for (int i = 0; i < 1000; ++i) numbers.push_back(std::to_string(i));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < h.texts.size(); ++i) {
            h.texts[i]->SetText(numbers[(i + static_cast<std::size_t>(frame)) % numbers.size()]);
        }
        h.ui->ProcessInput();
        h.ui->Refresh();
    }
}
BENCHMARK(BM_EveryTextChanges);

void BM_EveryPictureMoves(benchmark::State& state) {
    Hud& h = Shared();
    float dx = 0;
    for (auto _ : state) {
        dx = dx > 10 ? 0 : dx + 1;
        for (Engine::Ui::RectTransform* r : h.cells) {
            Engine::Vector2 p = r->AnchoredPosition();
            p.x += dx > 5 ? 1.0F : -1.0F;
            r->SetAnchoredPosition(p);
        }
        h.ui->ProcessInput();
        h.ui->Refresh();
    }
}
BENCHMARK(BM_EveryPictureMoves);

}  // namespace

BENCHMARK_MAIN();
