#pragma once
// What the fuzz targets share: a headless game booted once on the project's own assets
// (its component registry, installers and templates are those the game uses), and the
// rule that a data file may be refused only with a clear load error.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/Application.h"
#include "platform/base/Log.h"

namespace Fuzz {

// Refused inputs are logged by the game as they would be for a player; thousands a second
// would only slow the fuzzer and fill the disk.
inline const bool kQuietLog = (Engine::Log::SetQuiet(true), true);

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The game, booted headless with a data folder of its own; nothing is run.
inline App::Application& Game() {
    static std::unique_ptr<App::Application> app = [] {
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("tamberlok-fuzz-" + std::to_string(::getpid()));
        App::CommandLine options = App::CommandLine::Parse(
            {"--headless", "--seed", "1", "--assets", TAMBERLOK_ASSETS, "--data-dir", data.string()});
        auto a = std::make_unique<App::Application>(std::move(options));
        a->Boot();
        return a;
    }();
    return *app;
}

}  // namespace Fuzz
