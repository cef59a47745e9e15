#pragma once
// Settings of the local SDK layers (assets/settings/Sdk.json). Keys and identifiers live
// here and nowhere else; none of them is ever written to a log or a file.

#include <string>
#include <vector>

namespace Engine {

struct AnalyticsSettings {
    std::string FileName = "analytics.jsonl";  // in the data folder
    long MaxFileBytes = 1024L * 1024;          // past this the file rolls over
    std::string GameKey;
    std::string SecretKey;
};

struct AttributionSettings {
    std::string DevKey;
    std::string AppId;
    std::string CallbackObject = "AttributionCallbacks";
};

enum class AdsMode { Normal, Never, Fail };

struct AdPlacementSettings {
    std::string Id;
    bool Banner = false;
};

struct AdsSettings {
    std::string GameId;  // 7 decimal digits
    bool TestMode = true;
    // A placement gets ready this long (real time) after initialisation or after its ad was shown.
    double ReadySeconds = 1.5;
    double VideoSeconds = 6.0;      // length of a video advert
    double SkipAfterSeconds = 2.0;  // the skip control appears after this long
    std::vector<AdPlacementSettings> Placements;
    AdsMode Mode = AdsMode::Normal;
};

struct SdkSettings {
    AnalyticsSettings Analytics;
    AttributionSettings Attribution;
    AdsSettings Ads;

    // Reads the file; absent fields keep their defaults. Errors name the file and field.
    static SdkSettings Load(const std::string& file);
};

}  // namespace Engine
