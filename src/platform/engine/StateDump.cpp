#include "platform/engine/StateDump.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/base/Errors.h"
#include "platform/base/FileWrite.h"
#include "platform/scene/GameObject.h"

namespace Engine {
namespace {
using Json = nlohmann::ordered_json;

double Round(double v) {
    const double r = std::round(v * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

// Sections round as the tree does, whatever precision they were printed with.
void RoundNumbers(Json& j) {
    if (j.is_number_float()) {
        j = Round(j.get<double>());
    } else if (j.is_structured()) {
        for (Json& child : j) RoundNumbers(child);
    }
}

Json Node(const GameObject& o) {
    Json j;
    j["name"] = o.Name();
    j["tag"] = o.Tag();
    j["layer"] = o.Layer();
    j["active"] = o.ActiveSelf();
    const Vector3 p = o.Transform().Position();
    j["position"] = {Round(p.x), Round(p.y), Round(p.z)};
    if (o.Transform().ChildCount() > 0) {
        Json kids = Json::array();
        for (const Transform* c : o.Transform().Children()) kids.push_back(Node(c->Owner()));
        j["children"] = std::move(kids);
    }
    return j;
}
}  // namespace

std::string StateDump::Quote(std::string_view text) { return Json(std::string(text)).dump(); }

std::string StateDump::Write(const World& world, const Time& time) const {
    Json root;
    root["frame"] = time.FrameCount();
    root["realTime"] = Round(time.RealTime());
    root["gameTime"] = Round(time.GameTime());
    root["timeScale"] = Round(time.TimeScale());
    Json scenes = Json::array();
    for (const auto& s : world.Scenes()) {
        Json sj;
        sj["name"] = s->Name;
        sj["buildIndex"] = s->BuildIndex;
        Json objects = Json::array();
        for (const GameObject* o : s->Roots) objects.push_back(Node(*o));
        sj["objects"] = std::move(objects);
        scenes.push_back(std::move(sj));
    }
    root["scenes"] = std::move(scenes);
    for (const auto& [name, producer] : _sections) {
        const std::string text = producer();
        try {
            root[name] = Json::parse(text);
            RoundNumbers(root[name]);
        } catch (const Json::parse_error& e) {
            const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
            const std::size_t from = at > 40 ? at - 40 : 0;
            throw AssertionError("state dump section '" + name + "' is not valid JSON near: " + text.substr(from, 80));
        }
    }
    return root.dump(2) + "\n";
}

std::string StateDump::Number(double v) {
    if (!std::isfinite(v)) return "null";
    return Json(Round(v)).dump();
}

std::string StateDump::Vector(Vector3 v) {
    std::string out(1, '[');
    for (const float c : {v.x, v.y, v.z}) {
        if (out.size() > 1) out.push_back(',');
        out.append(Number(c));
    }
    out.push_back(']');
    return out;
}

bool StateDump::WriteFile(const std::string& path, const World& world, const Time& time, std::string& error) const {
    return WriteFileAtomically(path, Write(world, time), error);
}

}  // namespace Engine
