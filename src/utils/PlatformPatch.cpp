#include "utils/PlatformPatch.h"

#include <algorithm>

#include "platform/base/PlatformInfo.h"

namespace Utils {

std::string PlatformPatch::GetPlatformPatch(const std::string& ln) {
    return GetPlatformPatch(ln, Engine::PlatformInfo::DataFolder(), checkMobilePlatform());
}

std::string PlatformPatch::GetPlatformPatch(const std::string& ln, const std::string& dataFolder, bool mobile) {
    std::string path = ln;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (mobile) return "jar:file://" + dataFolder + "!/assets/" + path;
    return "file://" + dataFolder + "/StreamingAssets/" + path;
}

bool PlatformPatch::checkMobilePlatform() { return Engine::PlatformInfo::IsMobile(); }

}  // namespace Utils
