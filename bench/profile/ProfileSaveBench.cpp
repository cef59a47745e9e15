// One profile save (CurrentLevel and the UserData text in one transaction, written through
// to the device), timed 100 times in a fresh data folder: median and worst.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/sdk/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "profile/ProfilerManager.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path dir =
        argc > 1 ? fs::path(argv[1])
                 : fs::temp_directory_path() / ("tamberlok-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    Engine::Haptics::SetOverride(true);
    auto store = Engine::KeyValueStore::Open((dir / "store.db").string());
    Profile::ProfilerManager manager;
    manager.Construct(*store);
    manager.Initialize();
    for (int i = 0; i < 8; ++i) manager.UserData().SkinsList.push_back({i + 1, true, 0});

    constexpr int kSaves = 100;
    std::vector<double> ms;
    ms.reserve(kSaves);
    for (int i = 0; i < kSaves; ++i) {
        manager.UserData().Coins = i;  // every save writes a different text
        const auto start = std::chrono::steady_clock::now();
        const bool ok = manager.Save();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!ok) {
            std::fprintf(stderr, "save %d failed\n", i);
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("profile save (%d saves, %s): median %.3f ms, worst %.3f ms, best %.3f ms\n", kSaves,
                dir.string().c_str(), ms[ms.size() / 2], ms.back(), ms.front());
    std::printf("csv,profile_save_ms,median,%.4f,worst,%.4f\n", ms[ms.size() / 2], ms.back());
    store.reset();
    if (argc <= 1) fs::remove_all(dir);
    return 0;
}
