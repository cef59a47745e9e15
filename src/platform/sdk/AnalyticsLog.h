#pragma once
// The file behind the local analytics and attribution layers: each event is one JSON
// object on its own line of a file in the data folder, starting with its UTC time and its
// kind. Past the size limit the file rolls over (the full one becomes "<name>.1", replacing
// an older one), so it never grows past the limit. A write that fails is dropped with one
// warning; it never stops the game.

#include <functional>
#include <string>

namespace Engine {

class AnalyticsLog {
public:
    // `now` gives seconds since the Unix epoch (UTC).
    AnalyticsLog(std::string path, long maxBytes, std::function<double()> now);

    // Appends {"time": ..., "kind": kind, ...fields}; `fieldsJson` is a JSON object whose
    // members follow in their order.
    void Append(const std::string& kind, const std::string& fieldsJson);
    [[nodiscard]] const std::string& Path() const { return _path; }
    [[nodiscard]] std::string RolledPath() const { return _path + ".1"; }
    // ISO 8601 UTC with milliseconds: 2026-12-24T17:33:16.250Z.
    static std::string FormatTime(double unixSeconds);

private:
    bool RollIfNeeded(std::size_t lineBytes);
    void Warn(const std::string& why);

    std::string _path;
    long _maxBytes;
    std::function<double()> _now;
    bool _warned = false;
};

}  // namespace Engine
