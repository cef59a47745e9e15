#include "profile/UserData.h"

#include "platform/sdk/Haptics.h"

namespace Profile {
namespace {
using Engine::JsonValue;

JsonValue ToJson(const DoubleData& d) {
    JsonValue o = JsonValue::MakeObject();
    o.Set("ID", d.ID);
    o.Set("Available", d.Available);
    o.Set("Count", d.Count);
    return o;
}

JsonValue ToJson(const std::vector<DoubleData>& list) {
    JsonValue a = JsonValue::MakeArray();
    for (const DoubleData& d : list) a.Push(ToJson(d));
    return a;
}

void ReadInt(const JsonValue& o, const char* name, int& out) {
    const JsonValue* v = o.Find(name);
    if (v == nullptr) return;
    if (const auto i = v->GetInt32()) out = *i;
}

void ReadBool(const JsonValue& o, const char* name, bool& out) {
    const JsonValue* v = o.Find(name);
    if (v == nullptr) return;
    if (const auto b = v->GetBool()) out = *b;
}

void ReadList(const JsonValue& o, const char* name, std::vector<DoubleData>& out) {
    const JsonValue* v = o.Find(name);
    if (v == nullptr || !v->IsArray()) return;
    out.clear();
    for (const JsonValue& item : v->Items()) {
        if (!item.IsObject()) continue;
        DoubleData d;
        ReadInt(item, "ID", d.ID);
        ReadBool(item, "Available", d.Available);
        ReadInt(item, "Count", d.Count);
        out.push_back(d);
    }
}
}  // namespace

UserData::UserData() : UserData(Engine::Haptics::IsSupported()) {}

UserData::UserData(bool hapticsSupported) {
    if (hapticsSupported) Settings = AppSettings{true, true, true};
}

JsonValue ToJson(const UserData& data) {
    JsonValue o = JsonValue::MakeObject();
    o.Set("Coins", data.Coins);
    o.Set("Xp", data.Xp);
    o.Set("Level", data.Level);
    o.Set("SelectedSkin", data.SelectedSkin);
    o.Set("NumOfPlays", data.NumOfPlays);
    o.Set("NickName", data.NickName);
    const AppSettings settings = data.Settings.value_or(AppSettings{});
    JsonValue& s = o.Set("Settings", JsonValue::MakeObject());
    s.Set("Vibration", settings.Vibration);
    s.Set("Music", settings.Music);
    s.Set("SFX", settings.SFX);
    o.Set("LevelScore", ToJson(data.LevelScore));
    o.Set("SkinsList", ToJson(data.SkinsList));
    return o;
}

UserData FromJson(const JsonValue& object, const UserData& defaults) {
    UserData d = defaults;
    ReadInt(object, "Coins", d.Coins);
    ReadInt(object, "Xp", d.Xp);
    ReadInt(object, "Level", d.Level);
    ReadInt(object, "SelectedSkin", d.SelectedSkin);
    ReadInt(object, "NumOfPlays", d.NumOfPlays);
    if (const JsonValue* nick = object.Find("NickName")) {
        if (const std::string* text = nick->GetString()) d.NickName = *text;
    }
    if (const JsonValue* s = object.Find("Settings"); s != nullptr && s->IsObject()) {
        AppSettings settings;
        ReadBool(*s, "Vibration", settings.Vibration);
        ReadBool(*s, "Music", settings.Music);
        ReadBool(*s, "SFX", settings.SFX);
        d.Settings = settings;
    }
    ReadList(object, "LevelScore", d.LevelScore);
    ReadList(object, "SkinsList", d.SkinsList);
    return d;
}

}  // namespace Profile
