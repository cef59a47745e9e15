#pragma once

#include <string>

#include "app/CommandLine.h"

namespace FlowTesting {

// A headless, seeded run of the game on the data folder `dir`/data, playing the script file
// `script`.
inline App::CommandLine HeadlessOptions(const std::string& dir, const std::string& script, int seed) {
    App::CommandLine c;
    c.Headless = true;
    c.Seed = seed;
    c.AssetsDir = TAMBERLOK_ASSETS;
    c.DataDir = dir + "/data";
    c.ScriptFile = script;
    return c;
}

}  // namespace FlowTesting
