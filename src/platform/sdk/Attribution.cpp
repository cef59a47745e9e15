#include "platform/sdk/Attribution.h"

#include <nlohmann/json.hpp>

namespace Engine {

void Attribution::Init(const std::string& devKey, const std::string& callbackObject) {
    if (_started) return;
    _started = true;
    if (!devKey.empty()) _devKey = devKey;
    nlohmann::ordered_json fields{{"service", "attribution"},
                                  {"appId", _appId},
                                  {"callbackObject", callbackObject},
                                  {"configured", !_devKey.empty()}};
    _log.Append("start", fields.dump());
}

}  // namespace Engine
