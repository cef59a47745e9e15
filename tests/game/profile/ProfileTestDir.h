#pragma once
// A data folder of its own for one test, removed afterwards.

#include <filesystem>
#include <random>
#include <string>

namespace ProfileTesting {

struct TempDataDir {
    TempDataDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("tamberlok-profile-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    [[nodiscard]] std::string Store() const { return (path / "store.db").string(); }

    std::filesystem::path path;
};

}  // namespace ProfileTesting
