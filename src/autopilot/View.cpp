#include "autopilot/View.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "player/IRingCharacter.h"
#include "player/KnifeRing.h"

namespace Autopilot {
namespace {

// A fading control is not yet (or no longer) something a player would reach for.
constexpr float kShownAlpha = 0.95F;
constexpr float kRingHeight = 0.6F;  // metres above the ground, before a ring is seen

std::optional<Engine::Vector2> OnScreen(const Engine::Camera& camera, Engine::Vector3 world, int w, int h) {
    const Engine::Vector3 s = camera.WorldToScreenPoint(world);
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > static_cast<float>(w) || s.y > static_cast<float>(h)) {
        return std::nullopt;
    }
    return Engine::Vector2{s.x, s.y};
}

// Whether `path` ("HUD/WinPanel/Safe/ContinueButton") passes through an object named `screen`
// above its last one.
bool Under(std::string_view path, std::string_view screen) {
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        if (path.substr(at, end - at) == screen) return end < path.size();
        at = end + 1;
    }
    return false;
}

// How many pixels `metres` along the ground at `world` spans on screen (the wider of the two
// ground axes, so that a footprint seen end-on still counts whole).
float PixelsAcross(const Engine::Camera& camera, Engine::Vector3 world, Engine::Vector2 at, float metres) {
    float widest = 0;
    for (const Engine::Vector3 step : {Engine::Vector3{metres, 0, 0}, Engine::Vector3{0, 0, metres}}) {
        const Engine::Vector3 s = camera.WorldToScreenPoint(world + step);
        if (s.z > 0) widest = std::max(widest, (Engine::Vector2{s.x, s.y} - at).Magnitude());
    }
    return widest;
}

// Obstacles as seen at the height of the player's ring (`ringHeight`), where they meet it.
void LookAtObstacles(const Engine::World& world, const Engine::Camera& camera, int w, int h, float ringHeight,
                     View& v) {
    for (Engine::GameObject* o : world.FindGameObjectsWithTag("Map")) {
        const auto* box = o->GetComponent<Engine::BoxCollider>();
        if (box == nullptr || !box->IsActiveAndEnabled() || box->IsTrigger()) continue;
        Engine::Vector3 centre = box->WorldCenter();
        centre.y = ringHeight;
        const auto at = OnScreen(camera, centre, w, h);
        if (!at) continue;
        const Engine::Vector3 size = Engine::Vector3::Scale(o->Transform().LossyScale(), box->Size());
        const float halfDiagonal = 0.5F * std::sqrt(size.x * size.x + size.z * size.z);
        v.obstacles.push_back({*at, PixelsAcross(camera, centre, *at, halfDiagonal)});
    }
}

// The height of a ring's knives above the world's origin (a ring without knives: the usual one).
float RingHeight(const Player::KnifeRing& ring, Engine::Vector3 body) {
    for (const Player::AngleObject& entry : ring.GetKnivesList()) {
        if (const Engine::GameObject* knife = entry.Object.Get()) return knife->Transform().Position().y;
    }
    return body.y + kRingHeight;
}

// How far a ring's blades reach from the body along the ground, in metres.
float RingReach(const Player::KnifeRing& ring, Engine::Vector3 body) {
    float reach = ring.KnivesDistance();
    for (const Player::AngleObject& entry : ring.GetKnivesList()) {
        const Engine::GameObject* knife = entry.Object.Get();
        const auto* blade = knife != nullptr ? knife->GetComponentInChildren<Engine::BoxCollider>() : nullptr;
        if (blade == nullptr) continue;
        const Engine::Vector3 at = blade->WorldCenter();
        const Engine::Vector3 size = Engine::Vector3::Scale(blade->transform().LossyScale(), blade->Size());
        const float along = std::hypot(at.x - body.x, at.z - body.z);
        reach = std::max(reach, along + 0.5F * std::max(size.x, size.z));
    }
    return reach;
}

bool Named(std::string_view path, std::string_view name) {
    const std::size_t slash = path.rfind('/');
    return path.substr(slash == std::string_view::npos ? 0 : slash + 1) == name;
}

void LookAtArena(const Engine::World& world, const Engine::Camera& camera, int w, int h, View& v) {
    float ringHeight = kRingHeight;
    for (const char* tag : {"Player", "EnemyPlayer"}) {
        for (Engine::GameObject* o : world.FindGameObjectsWithTag(tag)) {
            const auto* c = o->GetComponent<Player::IRingCharacter>();
            if (c == nullptr || !c->Alive()) continue;
            // A character counts where its ring turns: that is what meets knives and crates.
            Engine::Vector3 centre = o->Transform().Position();
            centre.y = RingHeight(c->Ring(), centre);
            const auto at = OnScreen(camera, centre, w, h);
            if (!at) continue;
            const float reach = PixelsAcross(camera, centre, *at, RingReach(c->Ring(), centre));
            const View::Ring ring{*at, c->Ring().KnivesCount(), reach};
            if (std::string_view(tag) == "Player") {
                ringHeight = centre.y;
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
    LookAtObstacles(world, camera, w, h, ringHeight, v);
}

}  // namespace

const Engine::Ui::ShownWidget* View::Control(std::string_view screen, std::string_view name) const {
    for (const Engine::Ui::ShownWidget& w : widgets) {
        if (w.pressable && w.alpha >= kShownAlpha && Named(w.path, name) && Under(w.path, screen)) return &w;
    }
    return nullptr;
}

bool View::Shows(std::string_view screen, std::string_view name) const {
    for (const Engine::Ui::ShownWidget& w : widgets) {
        const bool inScreen = Under(w.path, screen) || Named(w.path, screen);
        if (w.alpha > 0 && inScreen && (name.empty() || Under(w.path, name) || Named(w.path, name))) return true;
    }
    return false;
}

void View::Look(const Engine::World& world, const Engine::Camera* camera, int width, int height, View& out) {
    out.me.reset();
    out.rivals.clear();
    out.knives.clear();
    out.prey.clear();
    out.obstacles.clear();
    if (camera != nullptr) LookAtArena(world, *camera, width, height, out);
    if (auto* ui = world.TryGetSystem<Engine::Ui::UiSystem>()) {
        ui->ShownWidgets(out.widgets);
    } else {
        out.widgets.clear();
    }
}

}  // namespace Autopilot
