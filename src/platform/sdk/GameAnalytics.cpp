#include "platform/sdk/GameAnalytics.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Engine {

using Json = nlohmann::ordered_json;

const char* ToString(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start:
            return "Start";
        case GAProgressionStatus::Complete:
            return "Complete";
        case GAProgressionStatus::Fail:
            return "Fail";
    }
    return "Start";
}

const char* ToString(GAResourceFlowType flow) { return flow == GAResourceFlowType::Source ? "Source" : "Sink"; }

void GameAnalytics::Initialize() {
    if (_initialized) return;
    _initialized = true;
    _log.Append("start", Json{{"service", "analytics"}, {"configured", !_settings.GameKey.empty()}}.dump());
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression, int score) {
    if (!_initialized) return;
    _log.Append("progression",
                Json{{"status", ToString(status)}, {"progression", progression}, {"score", score}}.dump());
}

void GameAnalytics::NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                                     const std::string& itemType, const std::string& itemId) {
    if (!_initialized) return;
    Json fields{{"flow", ToString(flow)}, {"currency", currency}};
    // Whole amounts (counts, zero) read as integers.
    if (std::isfinite(amount) && std::floor(amount) == amount && std::fabs(amount) < 1e9f) {
        fields["amount"] = static_cast<long long>(amount);
    } else {
        fields["amount"] = amount;
    }
    fields["itemType"] = itemType;
    fields["itemId"] = itemId;
    _log.Append("resource", fields.dump());
}

}  // namespace Engine
