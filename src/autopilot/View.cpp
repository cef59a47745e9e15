#include "autopilot/View.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "player/IRingCharacter.h"
#include "player/KnifeRing.h"

namespace Autopilot {
namespace {

// A fading control is not yet (or no longer) something a player would reach for.
constexpr float kShownAlpha = 0.95F;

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

bool Named(std::string_view path, std::string_view name) {
    const std::size_t slash = path.rfind('/');
    return path.substr(slash == std::string_view::npos ? 0 : slash + 1) == name;
}

void LookAtArena(const Engine::World& world, const Engine::Camera& camera, int w, int h, View& v) {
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
    if (camera != nullptr) LookAtArena(world, *camera, width, height, out);
    if (auto* ui = world.TryGetSystem<Engine::Ui::UiSystem>()) {
        ui->ShownWidgets(out.widgets);
    } else {
        out.widgets.clear();
    }
}

}  // namespace Autopilot
