#include "profile/Profiler.h"

#include <charconv>

#include "core/GDebug.h"

namespace Profile {

std::string Profiler::Key(std::string_view key) {
    std::string full;
    full.reserve(Current.size() + 1 + key.size());
    full.append(Current).append(".").append(key);
    return full;
}

void Profiler::SetString(std::string_view key, std::string_view value) { _store.SetString(Key(key), value); }

std::string Profiler::GetString(std::string_view key, std::string_view default_) const {
    return _store.GetString(Key(key)).value_or(std::string(default_));
}

void Profiler::SetInt(std::string_view key, int value) { _store.SetInt(Key(key), value); }

int Profiler::GetInt(std::string_view key, int default_) const { return _store.GetInt(Key(key)).value_or(default_); }

void Profiler::Set(std::string_view key, bool value) { SetString(key, value ? "1" : "0"); }

bool Profiler::GetBool(std::string_view key, bool default_) const {
    const std::string full = Key(key);
    if (!_store.HasKey(full)) return default_;
    return _store.GetString(full).value_or(std::string()) == "1";
}

void Profiler::Set(std::string_view key, float value) { _store.SetFloat(Key(key), value); }

float Profiler::GetFloat(std::string_view key, float default_) const {
    return _store.GetFloat(Key(key)).value_or(default_);
}

void Profiler::SetUserData(std::string_view key, const UserData& uData) { SetString(key, ToJson(uData).Dump()); }

UserData Profiler::GetUserData(std::string_view key, const UserData& uData) {
    const std::string text = GetString(key, "null");
    if (text == "null") return uData;
    std::string error;
    const auto parsed = Engine::JsonValue::Parse(text, &error);
    if (parsed && parsed->IsObject()) return FromJson(*parsed, UserData());
    if (parsed) error = "the text is not a JSON object";
    const std::string side = std::string(key) + std::string(kUnreadableSuffix);
    SetString(side, text);
    Core::GDebug::LogError("The stored " + std::string(key) + " cannot be read (" + error +
                               "); starting from a fresh profile. The text is kept under " + Key(side),
                           this, PROFILER);
    return uData;
}

void Profiler::Set(std::string_view key, const std::vector<std::string>& list) {
    std::string joined;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) joined.push_back(',');
        joined.append(list[i]);
    }
    SetString(key, joined);
}

std::vector<std::string> Profiler::GetStringArray(std::string_view key) const {
    const std::string text = GetString(key);
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t from = 0;
    for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', from)) {
        parts.emplace_back(text, from, comma - from);
        from = comma + 1;
    }
    parts.emplace_back(text, from);
    return parts;
}

void Profiler::Set(std::string_view key, TimeSpan span) { SetString(key, std::to_string(span.count())); }

TimeSpan Profiler::GetTimeSpan(std::string_view key, TimeSpan ts) const {
    const auto stored = _store.GetString(Key(key));
    if (!stored || stored->empty()) return ts;
    std::int64_t ticks = 0;
    const char* first = stored->data();
    const char* last = first + stored->size();
    const auto [end, ec] = std::from_chars(first, last, ticks);
    if (ec != std::errc() || end != last) return ts;
    return TimeSpan(ticks);
}

void Profiler::Set(std::string_view key, const DateTime& when) { SetString(key, when.ToText()); }

DateTime Profiler::GetDateTime(std::string_view key, const DateTime& dt) const {
    const auto stored = _store.GetString(Key(key));
    if (!stored) return dt;
    return DateTime::Parse(*stored).value_or(dt);
}

void Profiler::Remove(std::string_view key) { _store.DeleteKey(Key(key)); }

}  // namespace Profile
