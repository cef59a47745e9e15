#include "arena/FallCatcher.h"

#include <array>
#include <string_view>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "player/DropPoint.h"

namespace Arena {
namespace {
// Knives off a ring (knocked off, rained, pickable) and power-ups: the things that fall.
constexpr std::array<std::string_view, 4> kLooseTags = {"NonWeapon", "WeaponUneq", "Shield", "SpeedUp"};
}  // namespace

void FallCatcher::Update() {
    if (++_frames < kCheckEveryFrames) return;
    _frames = 0;
    CatchFallen();
}

int FallCatcher::CatchFallen() {
    int caught = 0;
    for (const std::string_view tag : kLooseTags) {
        GetWorld().ForEachGameObjectWithTag(tag, [&caught](Engine::GameObject& o) {
            auto* body = o.GetComponent<Engine::Rigidbody>();
            if (body == nullptr || o.Transform().Position().y >= kWorldFloor) return;
            body->SetVelocity({});
            body->SetAngularVelocity({});
            o.Transform().SetPosition(Player::RandomDropPoint());
            ++caught;
        });
    }
    return caught;
}

}  // namespace Arena
