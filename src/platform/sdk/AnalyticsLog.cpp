#include "platform/sdk/AnalyticsLog.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/base/Log.h"

namespace Engine {

using Json = nlohmann::ordered_json;

AnalyticsLog::AnalyticsLog(std::string path, long maxBytes, std::function<double()> now)
    : _path(std::move(path)), _maxBytes(maxBytes), _now(std::move(now)) {}

std::string AnalyticsLog::FormatTime(double unixSeconds) {
    const double whole = std::floor(unixSeconds);
    const auto seconds = static_cast<std::time_t>(whole);
    auto millis = static_cast<int>(std::lround((unixSeconds - whole) * 1000.0));
    std::time_t shown = seconds;
    if (millis >= 1000) {
        millis -= 1000;
        ++shown;
    }
    std::tm utc{};
    gmtime_r(&shown, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

void AnalyticsLog::Append(const std::string& kind, const std::string& fieldsJson) {
    try {
        Json line;
        line["time"] = FormatTime(_now());
        line["kind"] = kind;
        const Json fields = Json::parse(fieldsJson);
        for (const auto& [key, value] : fields.items()) line[key] = value;
        const std::string text = line.dump() + "\n";
        if (!RollIfNeeded(text.size())) return;
        std::ofstream out(_path, std::ios::app | std::ios::binary);
        out << text;
        out.flush();
        if (!out) {
            Warn("the write failed");
            return;
        }
        _warned = false;
    } catch (const std::exception& e) {
        Warn(e.what());
    }
}

bool AnalyticsLog::RollIfNeeded(std::size_t lineBytes) {
    if (static_cast<long>(lineBytes) > _maxBytes) {
        Warn("an event is larger than the file limit");
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(_path, ec);
    if (ec || static_cast<long>(size + lineBytes) <= _maxBytes) return true;
    std::filesystem::rename(_path, RolledPath(), ec);
    if (ec) {
        Warn("cannot roll the file over (" + ec.message() + ")");
        return false;
    }
    return true;
}

void AnalyticsLog::Warn(const std::string& why) {
    if (_warned) return;
    _warned = true;
    Log::Warning("analytics: cannot record events in '" + _path + "' (" + why + "); they are dropped");
}

}  // namespace Engine
