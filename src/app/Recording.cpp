#include "app/Recording.h"

#include <array>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/json/JsonValue.h"

namespace App {
namespace {

constexpr const char* kMagic = "# tamberlok recording 1";

template <class T>
T Read(const std::string& path, const std::string& key, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) throw UsageError{"--replay: '" + path + "': bad " + key + " '" + text + "'"};
    return value;
}

void ReadStoreLine(CommandLine& o, const std::string& path, const std::string& value) {
    const auto bad = [&] { return UsageError{"--replay: '" + path + "': bad store entry '" + value + "'"}; };
    const std::optional<Engine::JsonValue> line = Engine::JsonValue::Parse(value);
    const Engine::JsonValue* key = line ? line->Find("key") : nullptr;
    if (key == nullptr || key->GetString() == nullptr) throw bad();
    Engine::KeyValueStore::Entry e;
    if (const Engine::JsonValue* text = line->Find("text"); text != nullptr && text->GetString() != nullptr) {
        e.text = *text->GetString();
    } else if (const Engine::JsonValue* n = line->Find("int"); n != nullptr && n->GetInt32()) {
        e.kind = Engine::KeyValueStore::EntryKind::Int;
        e.integer = *n->GetInt32();
    } else if (const Engine::JsonValue* f = line->Find("float"); f != nullptr && f->GetNumber()) {
        e.kind = Engine::KeyValueStore::EntryKind::Float;
        e.real = static_cast<float>(*f->GetNumber());
    } else {
        throw bad();
    }
    o.ReplayStore->insert_or_assign(*key->GetString(), std::move(e));
}

void ApplyLine(CommandLine& o, const std::string& path, const std::string& key, const std::string& value) {
    if (key == "seed") {
        o.Seed = Read<std::uint64_t>(path, key, value);
    } else if (key == "frames") {
        if (!o.Frames && !o.Seconds) o.Frames = Read<long>(path, key, value);
    } else if (key == "seconds") {
        if (!o.Frames && !o.Seconds) o.Seconds = Read<double>(path, key, value);
    } else if (key == "scene") {
        o.Scene = value;
    } else if (key == "screen") {
        o.Screen = value;
    } else if (key == "ads") {
        o.Ads = value;
    } else if (key == "player-knives") {
        o.PlayerKnives = Read<int>(path, key, value);
    } else if (key == "width") {
        o.Width = Read<int>(path, key, value);
    } else if (key == "height") {
        o.Height = Read<int>(path, key, value);
    } else if (key == "safe-area") {
        std::vector<float> m;
        std::istringstream in(value);
        for (float f = 0; in >> f;) m.push_back(f);
        if (m.size() != 4) throw UsageError{"--replay: '" + path + "': bad safe-area '" + value + "'"};
        o.SafeArea = m;
    } else if (key == "store") {
        ReadStoreLine(o, path, value);
    } else {
        throw UsageError{"--replay: '" + path + "': unknown header '" + key + "'"};
    }
}

// One entry of the store as a JSON object: its key and its value under the name of its kind.
std::string StoreLine(const std::string& key, const Engine::KeyValueStore::Entry& e) {
    Engine::JsonValue line = Engine::JsonValue::MakeObject();
    line.Set("key", key);
    switch (e.kind) {
        case Engine::KeyValueStore::EntryKind::Text:
            line.Set("text", e.text);
            break;
        case Engine::KeyValueStore::EntryKind::Int:
            line.Set("int", e.integer);
            break;
        case Engine::KeyValueStore::EntryKind::Float:
            line.Set("float", static_cast<double>(e.real));
            break;
    }
    return line.Dump();
}

}  // namespace

std::string Recording::Header(const CommandLine& o, std::uint64_t seed, long frames, bool wallClock, double seconds,
                              const StoreEntries& store) {
    std::ostringstream h;
    h << kMagic << "\n";
    h << "#! seed " << seed << "\n";
    if (wallClock) {
        std::array<char, 32> text{};
        const auto end = std::to_chars(text.data(), text.data() + text.size(), seconds).ptr;
        h << "#! seconds " << std::string_view(text.data(), static_cast<std::size_t>(end - text.data())) << "\n";
    } else {
        h << "#! frames " << frames << "\n";
    }
    if (!o.Scene.empty()) h << "#! scene " << o.Scene << "\n";
    if (!o.Screen.empty()) h << "#! screen " << o.Screen << "\n";
    h << "#! ads " << o.Ads << "\n";
    if (o.PlayerKnives) h << "#! player-knives " << *o.PlayerKnives << "\n";
    h << "#! width " << o.Width << "\n";
    h << "#! height " << o.Height << "\n";
    if (o.SafeArea) {
        const std::vector<float>& m = *o.SafeArea;
        h << "#! safe-area " << m[0] << " " << m[1] << " " << m[2] << " " << m[3] << "\n";
    }
    for (const auto& [key, entry] : store) h << "#! store " << StoreLine(key, entry) << "\n";
    return h.str();
}

void Recording::ApplyTo(CommandLine& o, const std::string& path) {
    std::ifstream in(path);
    if (!in) throw UsageError{"--replay: cannot read '" + path + "'"};
    std::string line;
    if (!std::getline(in, line) || line != kMagic) {
        throw UsageError{"--replay: '" + path + "' is not a recording (no '" + kMagic + "' first line)"};
    }
    bool seeded = false;
    o.ReplayStore.emplace();
    while (std::getline(in, line)) {
        if (line.rfind("#! ", 0) != 0) continue;
        const std::string rest = line.substr(3);
        const std::size_t space = rest.find(' ');
        if (space == std::string::npos) {
            std::string message = "--replay: '" + path + "': bad header line '";
            message += line;
            message += "'";
            throw UsageError{message};
        }
        const std::string key = rest.substr(0, space);
        ApplyLine(o, path, key, rest.substr(space + 1));
        seeded = seeded || key == "seed";
    }
    if (!seeded) throw UsageError{"--replay: '" + path + "' names no seed"};
    o.ScriptFile = path;
    o.VirtualClock = true;  // a window watches it frame for frame as it was played
}

}  // namespace App
