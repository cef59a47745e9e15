#include "app/AppConfig.h"

#include <filesystem>

#include "core/StaticConfig.h"
#include "platform/templates/FieldReader.h"

namespace App {

std::unique_ptr<AppConfig> AppConfig::Initialize(const std::string& assetsDir) {
    const std::string file = assetsDir + "/config/" + std::string(Core::StaticConfig::APP_SETTING) + ".json";
    if (!std::filesystem::exists(file)) return nullptr;
    const Engine::JsonDocument doc = Engine::ParseJsonFile(file);
    const Engine::FieldReader r = doc.Reader(file);
    auto config = std::make_unique<AppConfig>();
    AppConfigData& d = config->AppData;
    r.Read("InternetTest", d.InternetTest);
    r.Read("RegistrationAPI", d.RegistrationAPI);
    r.Read("ServerAPI", d.ServerAPI);
    r.Read("GameplayErorrMs", d.GameplayErorrMs);
    r.Finish();
    return config;
}

}  // namespace App
