#include "platform/sdk/SdkSettings.h"

#include <algorithm>

#include "platform/templates/FieldReader.h"

namespace Engine {
namespace {
AnalyticsSettings ReadAnalytics(const FieldReader& r) {
    AnalyticsSettings s;
    r.Read("fileName", s.FileName);
    double maxBytes = static_cast<double>(s.MaxFileBytes);
    r.Read("maxFileBytes", maxBytes);
    s.MaxFileBytes = static_cast<long>(maxBytes);
    r.Read("gameKey", s.GameKey);
    r.Read("secretKey", s.SecretKey);
    r.Finish();
    if (s.FileName.empty() || s.FileName.find_first_of("/\\") != std::string::npos) {
        r.Fail("fileName", "must be a plain file name");
    }
    if (s.MaxFileBytes < 256) r.Fail("maxFileBytes", "must be at least 256");
    return s;
}

AttributionSettings ReadAttribution(const FieldReader& r) {
    AttributionSettings s;
    r.Read("devKey", s.DevKey);
    r.Read("appId", s.AppId);
    r.Read("callbackObject", s.CallbackObject);
    r.Finish();
    return s;
}

AdsSettings ReadAds(const FieldReader& r) {
    AdsSettings s;
    r.Read("gameId", s.GameId);
    r.Read("testMode", s.TestMode);
    r.Read("readySeconds", s.ReadySeconds);
    r.Read("videoSeconds", s.VideoSeconds);
    r.Read("skipAfterSeconds", s.SkipAfterSeconds);
    if (r.Has("placements")) {
        for (const FieldReader& p : r.ObjectArray("placements")) {
            AdPlacementSettings placement;
            p.Required("id", placement.Id);
            p.Read("banner", placement.Banner);
            p.Finish();
            s.Placements.push_back(placement);
        }
    }
    r.Finish();
    const bool digits = s.GameId.size() == 7 &&
                        std::all_of(s.GameId.begin(), s.GameId.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) r.Fail("gameId", "must be 7 decimal digits");
    if (s.ReadySeconds < 0.0) r.Fail("readySeconds", "must not be negative");
    if (s.VideoSeconds <= 0.0) r.Fail("videoSeconds", "must be positive");
    if (s.SkipAfterSeconds < 0.0) r.Fail("skipAfterSeconds", "must not be negative");
    return s;
}
}  // namespace

SdkSettings SdkSettings::Load(const std::string& file) {
    const JsonDocument doc = ParseJsonFile(file);
    const FieldReader r = doc.Reader(file);
    SdkSettings s;
    if (r.Has("analytics")) s.Analytics = ReadAnalytics(r.Object("analytics"));
    if (r.Has("attribution")) s.Attribution = ReadAttribution(r.Object("attribution"));
    if (r.Has("ads")) s.Ads = ReadAds(r.Object("ads"));
    r.Finish();
    return s;
}

}  // namespace Engine
