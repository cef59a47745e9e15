#pragma once
// The install-attribution SDK's local layer: its start is recorded as one line of the
// analytics file with the application identifier and the callback object's name. The
// developer key is checked for presence and never written anywhere.

#include <string>

#include "platform/sdk/AnalyticsLog.h"

namespace Engine {

class Attribution {
public:
    explicit Attribution(AnalyticsLog& log) : _log(log) {}

    void SetDeveloperKey(const std::string& key) { _devKey = key; }
    void SetAppId(const std::string& appId) { _appId = appId; }
    // Starts the SDK once; callbacks would go to the scene object named `callbackObject`.
    void Init(const std::string& devKey, const std::string& callbackObject);
    [[nodiscard]] bool Started() const { return _started; }

private:
    AnalyticsLog& _log;
    std::string _devKey;
    std::string _appId;
    bool _started = false;
};

}  // namespace Engine
