#pragma once
// The application's configuration asset "AppConfig" (assets/config/AppConfig.json).

#include <memory>
#include <string>

namespace App {

struct AppConfigData {
    std::string InternetTest = "http://www.example.com";
    std::string RegistrationAPI;
    std::string ServerAPI;
    double GameplayErorrMs = 120.0;
};

class AppConfig {
public:
    [[nodiscard]] const AppConfigData& Get() const { return AppData; }
    // Loads the asset from the asset folder; none when it is absent. A malformed asset is
    // an error naming the file and field.
    static std::unique_ptr<AppConfig> Initialize(const std::string& assetsDir);

    AppConfigData AppData;
};

}  // namespace App
