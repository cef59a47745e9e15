#pragma once
// The game-analytics SDK's local layer: progression and resource events recorded as lines
// of the analytics file. The game key and secret are read from the settings and never
// written anywhere. Events before Initialize are dropped, as the vendor's SDK does.

#include <string>

#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/SdkSettings.h"

namespace Engine {

enum class GAProgressionStatus { Start, Complete, Fail };
enum class GAResourceFlowType { Source, Sink };

const char* ToString(GAProgressionStatus status);
const char* ToString(GAResourceFlowType flow);

class GameAnalytics {
public:
    GameAnalytics(AnalyticsLog& log, AnalyticsSettings settings) : _log(log), _settings(std::move(settings)) {}

    // Records the start line once; later calls do nothing.
    void Initialize();
    [[nodiscard]] bool Initialized() const { return _initialized; }
    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression, int score);
    void NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId);

private:
    AnalyticsLog& _log;
    AnalyticsSettings _settings;
    bool _initialized = false;
};

}  // namespace Engine
