#pragma once
// How this run was started, as the application scope sees it.

#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace App {

struct LaunchOptions {
    std::string AssetsDir = "assets";
    // A development start straight into one scene: the start-up sequence is skipped.
    std::string StartScene;
    // A development look at one screen (`--screen NAME`) over the arena.
    std::string StartScreen;
    // A replay: the store it plays on, in memory, starting with these entries.
    std::optional<StoreEntries> ReplayStore;
};

}  // namespace App
