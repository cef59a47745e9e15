// A separate process for the profile tests:
//   save-fresh DIR   saves a fresh profile once
//   loop DIR         saves profile variants n, n+1, ... as fast as it can, forever, starting
//                    after the one stored, and prints one line once the first is saved
//                    (the tests kill it)
//   print DIR        loads and prints the stored profile's JSON, then CurrentLevel

#include <cstdio>
#include <iostream>
#include <string>

#include "ProfileVariants.h"
#include "platform/engine/Runtime.h"
#include "platform/store/StoreSetup.h"
#include "profile/ProfilerManager.h"

namespace {
std::unique_ptr<Engine::KeyValueStore> OpenStore(const std::string& dir) {
    Engine::RuntimeOptions options;
    options.dataDir = dir;
    return Engine::KeyValueStore::Open(Engine::DataFolder(options) + "/" + Engine::kStoreFileName);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tamberlok_profile_saver save-fresh|loop|print DIR\n";
        return 2;
    }
    const std::string mode = argv[1];
    auto store = OpenStore(argv[2]);
    Profile::ProfilerManager manager;
    manager.Construct(*store);
    manager.Initialize();
    if (mode == "save-fresh") return manager.Save() ? 0 : 1;
    if (mode == "print") {
        std::cout << Profile::ToJson(manager.UserData()).Dump() << "\n" << manager.CurrentLevel() << "\n";
        return 0;
    }
    if (mode == "loop") {
        const int first = manager.UserData().Coins + 1;
        for (int n = first;; ++n) {
            manager.SetUserData(ProfileTesting::Variant(n));
            manager.SetCurrentLevel(n);
            if (!manager.Save()) return 1;
            if (n == first) std::cout << "saved " << n << std::endl;
        }
    }
    return 2;
}
