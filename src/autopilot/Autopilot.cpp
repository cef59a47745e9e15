#include "autopilot/Autopilot.h"

#include <algorithm>
#include <limits>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "player/IRingCharacter.h"
#include "player/KnifeRing.h"

namespace Autopilot {
namespace {

constexpr float kFingerSpeed = 9.0F;  // pixels a frame the finger slides while steering
constexpr int kStrokeFrames = 40;     // a stroke ends and a new one starts from the middle
constexpr float kDangerPixels = 420.0F;
constexpr float kChasePixels = 700.0F;

std::optional<Engine::Vector2> OnScreen(const Engine::Camera& camera, Engine::Vector3 world, int w, int h) {
    const Engine::Vector3 s = camera.WorldToScreenPoint(world);
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > static_cast<float>(w) || s.y > static_cast<float>(h)) {
        return std::nullopt;
    }
    return Engine::Vector2{s.x, s.y};
}

template <class P>
const P* Nearest(const std::vector<P>& list, Engine::Vector2 from, float& distance, auto at) {
    const P* best = nullptr;
    distance = std::numeric_limits<float>::max();
    for (const P& p : list) {
        const float d = (at(p) - from).Magnitude();
        if (d < distance) {
            distance = d;
            best = &p;
        }
    }
    return best;
}

Engine::Vector2 Towards(Engine::Vector2 from, Engine::Vector2 to) { return (to - from).Normalized(); }

// The way to the nearest lying knife, else the nearest path-walker, else none.
std::optional<Engine::Vector2> Gather(const View& v) {
    const Engine::Vector2 me = v.me->at;
    float dk = 0;
    float dp = 0;
    const auto* knife = Nearest(v.knives, me, dk, [](Engine::Vector2 p) { return p; });
    const auto* prey = Nearest(v.prey, me, dp, [](Engine::Vector2 p) { return p; });
    if (knife != nullptr && (prey == nullptr || dk <= dp * 1.5F)) return Towards(me, *knife);
    if (prey != nullptr) return Towards(me, *prey);
    return std::nullopt;
}

}  // namespace

std::optional<Style> Autopilot::StyleNamed(const std::string& name) {
    if (name == "careful") return Style::Careful;
    if (name == "greedy") return Style::Greedy;
    if (name == "aggressive") return Style::Aggressive;
    return std::nullopt;
}

View Autopilot::Look(const Engine::World& world, const Engine::Camera& camera, int w, int h) {
    View v;
    for (const char* tag : {"Player", "EnemyPlayer"}) {
        for (Engine::GameObject* o : world.FindGameObjectsWithTag(tag)) {
            const auto* c = o->GetComponent<Player::IRingCharacter>();
            if (c == nullptr || !c->Alive()) continue;
            const auto at = OnScreen(camera, o->Transform().Position(), w, h);
            if (!at) continue;
            const View::Ring ring{*at, c->Ring().KnivesCount()};
            if (std::string_view(tag) == "Player") {
                v.me = ring;
            } else {
                v.rivals.push_back(ring);
            }
        }
    }
    for (Engine::GameObject* o : world.FindGameObjectsWithTag("WeaponUneq")) {
        if (const auto at = OnScreen(camera, o->Transform().Position(), w, h)) v.knives.push_back(*at);
    }
    for (Engine::GameObject* o : world.FindGameObjectsWithTag("EnemyBot")) {
        if (o->GetComponent<Player::IRingPrey>() == nullptr) continue;
        if (const auto at = OnScreen(camera, o->Transform().Position(), w, h)) v.prey.push_back(*at);
    }
    return v;
}

std::optional<Engine::Vector2> Autopilot::Decide(const View& v, Style style) {
    if (!v.me) return std::nullopt;
    const Engine::Vector2 me = v.me->at;
    const int mine = v.me->knives;
    for (const View::Ring& r : v.rivals) {
        const float d = (r.at - me).Magnitude();
        const bool stronger = r.knives > mine;
        if (style == Style::Careful && stronger && d < kDangerPixels) return Towards(r.at, me);
        if (style == Style::Greedy && r.knives > mine + 4 && d < kDangerPixels * 0.5F) return Towards(r.at, me);
    }
    if (style == Style::Aggressive) {
        float d = 0;
        const auto* weak = Nearest(v.rivals, me, d, [](const View::Ring& r) { return r.at; });
        if (weak != nullptr && weak->knives < mine && d < kChasePixels) return Towards(me, weak->at);
    }
    if (style == Style::Careful && mine > 8) {
        float d = 0;
        const auto* weak = Nearest(v.rivals, me, d, [](const View::Ring& r) { return r.at; });
        if (weak != nullptr && weak->knives * 2 < mine && d < kChasePixels * 0.6F) return Towards(me, weak->at);
    }
    return Gather(v);
}

void Autopilot::Poll(Engine::Input& input, double /*realTime*/) {
    const Engine::Camera* camera = Engine::Camera::Main(_world);
    if (camera == nullptr) {
        Lift(input);
        return;
    }
    const View view = Look(_world, *camera, input.ScreenWidth(), input.ScreenHeight());
    const auto direction = Decide(view, _style);
    if (!direction) {
        Lift(input);
        return;
    }
    Steer(input, *direction);
}

void Autopilot::Steer(Engine::Input& input, Engine::Vector2 direction) {
    const Engine::Vector2 middle{static_cast<float>(input.ScreenWidth()) * 0.5F,
                                 static_cast<float>(input.ScreenHeight()) * 0.3F};
    if (!_down || _strokeFrames >= kStrokeFrames) {
        Lift(input);
        _finger = middle;
        input.TouchDown(_finger);
        _down = true;
        _strokeFrames = 0;
        return;
    }
    _finger = _finger + direction * kFingerSpeed;
    _finger.x = std::clamp(_finger.x, 1.0F, static_cast<float>(input.ScreenWidth() - 1));
    _finger.y = std::clamp(_finger.y, 1.0F, static_cast<float>(input.ScreenHeight() - 1));
    input.TouchMove(_finger);
    ++_strokeFrames;
}

void Autopilot::Lift(Engine::Input& input) {
    if (!_down) return;
    input.TouchUp(_finger);
    _down = false;
}

}  // namespace Autopilot
