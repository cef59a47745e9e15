// What the services add to start-up: a headless application scope started without them and
// with them (audio device on SDL's dummy driver, web client, SDK layers, the resource
// loader, analytics and advertising services), the splash frames in which the build's
// clips preload, then the sound manager made from its template as the menu makes it. Each variant runs in a fresh
// runtime, repeated; medians in milliseconds. `tamberlok_bench_services without|with` runs one variant once, to compare
// instruction counts under callgrind.

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Signals.h"
#include "platform/audio/AudioDevice.h"
#include "platform/engine/Runtime.h"
#include "platform/install/InstallModules.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/InstallSdks.h"
#include "platform/store/StoreSetup.h"
#include "profile/ProfilerManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAttributionManager.h"
#include "services/SoundManager.h"
#include "utils/SourceManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Timings {
    double scope = 0.0;     // runtime, modules and the application scope started
    double preload = 0.0;   // the slowest splash frame while the clips preload
    int preloadFrames = 0;  // frames until every clip is loaded
    double sound = 0.0;     // the sound manager made and through its first frame
};

Timings Run(bool services, const fs::path& data) {
    fs::remove_all(data);
    const auto start = Clock::now();
    Engine::RuntimeOptions o;
    o.assetsDir = TAMBERLOK_ASSETS;
    o.dataDir = data.string();
    Engine::Runtime runtime(o, std::make_unique<Engine::VirtualClock>());
    Engine::ModuleSet set = Engine::ModuleSet::Gameplay();
    if (services) {
        set.Audio = true;
        set.Web = Engine::WebSettings{};
        set.Sdks = Engine::LoadSdkSettings(runtime);
    }
    Engine::Modules modules = Engine::InstallModules(runtime, set);
    if (services) {
        runtime.Components().Register<Services::SoundManager>("SoundManager");
        runtime.Templates().LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/services");
    }
    Engine::Container& c = runtime.AppScope();
    Engine::InstallStore(runtime);
    c.Bind<Profile::ProfilerManager>();
    if (services) {
        c.Bind<Utils::SourceManager>().As<Utils::ISourceManager>();
        c.Bind<Services::AnalyticsAttributionManager>();
        c.Bind<Services::AdsManager>();
    }
    Engine::SignalBus& bus = runtime.AppBus();
    bus.DeclareSignal<Signals::OnSfxAudioPlay>();
    bus.DeclareSignal<Signals::OnMusicSettingsSignal>();
    bus.DeclareSignal<Signals::OnAdsDiscardSignal>();
    bus.DeclareSignal<Signals::OnRewardedVideoAddBattareyPlayRequestSignal>();
    bus.DeclareSignal<Signals::OnRewardedVideoContinuePlayRequestSignal>();
    runtime.StartApplication();
    runtime.Frame();
    const auto scoped = Clock::now();
    Timings t;
    t.scope = Ms(start, scoped);
    if (services) {
        // The splash: the build's clips load one a frame.
        while (modules.Audio->PreloadsLeft() > 0) {
            const auto f0 = Clock::now();
            runtime.Frame();
            t.preload = std::max(t.preload, Ms(f0, Clock::now()));
            ++t.preloadFrames;
        }
        const auto menu = Clock::now();
        runtime.Templates().Instantiate("SoundManager", {.injector = &c});
        runtime.Frame();
        t.sound = Ms(menu, Clock::now());
    }
    return t;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path data = fs::temp_directory_path() / ("tamberlok-bench-services-" + std::to_string(getpid()));
    if (argc > 1) {
        const bool with = std::strcmp(argv[1], "with") == 0;
        const Timings t = Run(with, data);
        fs::remove_all(data);
        std::printf("%s the services: scope %.2f ms, sound manager %.2f ms\n", with ? "with" : "without", t.scope,
                    t.sound);
        return 0;
    }
    const int runs = 15;
    std::vector<double> without;
    std::vector<double> with;
    std::vector<double> sound;
    std::vector<double> preload;
    int preloadFrames = 0;
    for (int i = 0; i < runs; ++i) {
        without.push_back(Run(false, data).scope);
        const Timings t = Run(true, data);
        with.push_back(t.scope);
        sound.push_back(t.sound);
        preload.push_back(t.preload);
        preloadFrames = t.preloadFrames;
    }
    fs::remove_all(data);
    std::printf("application scope without the services: median %.2f ms\n", Median(without));
    std::printf("application scope with the services:    median %.2f ms (+%.2f ms)\n", Median(with),
                Median(with) - Median(without));
    std::printf("clip preload during the splash:         %d frames, slowest median %.2f ms\n", preloadFrames,
                Median(preload));
    std::printf("sound manager made after the preload:   median %.2f ms\n", Median(sound));
    std::printf("csv,services_startup_ms,without,%.3f,with,%.3f,preload_frame,%.3f,sound_manager,%.3f\n",
                Median(without), Median(with), Median(preload), Median(sound));
    return 0;
}
