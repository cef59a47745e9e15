#pragma once
// Local file addresses of the data packaged with the game.

#include <string>

namespace Utils {

class PlatformPatch {
public:
    // The file address of `ln`, a path relative to the packaged data: backslashes become
    // "/"; on phones "jar:file://<data folder>!/assets/<ln>", elsewhere
    // "file://<data folder>/StreamingAssets/<ln>".
    static std::string GetPlatformPatch(const std::string& ln);
    // The same for a given data folder and platform.
    static std::string GetPlatformPatch(const std::string& ln, const std::string& dataFolder, bool mobile);
    // Android or iPhone.
    static bool checkMobilePlatform();  // NOLINT(readability-identifier-naming): the name the game uses
};

}  // namespace Utils
