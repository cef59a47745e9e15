#include "player/PlayerModule.h"

#include <memory>
#include <sstream>

#include "core/Signals.h"
#include "platform/di/Container.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/StateDump.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/TemplateLibrary.h"
#include "player/CameraFollowController.h"
#include "player/JoystickView.h"
#include "player/PlayerAnimListener.h"
#include "player/PlayerCharacterController.h"
#include "player/SandboxKnifeScatter.h"
#include "player/SandboxRival.h"
#include "player/WeaponConfig.h"
#include "player/WeaponParentGetter.h"
#include "player/WeaponTrigger.h"
#include "player/YellowManAnimationHandler.h"

namespace Player {

void RegisterComponents(Engine::ComponentRegistry& r) {
    r.Register<PlayerCharacterController>("PlayerCharacterController");
    r.Register<WeaponTrigger>("WeaponTrigger");
    r.Register<WeaponParentGetter>("WeaponParentGetter");
    r.Register<CameraFollowController>("CameraFollowController");
    r.Register<PlayerAnimListener>("PlayerAnimListener");
    r.Register<YellowManAnimationHandler>("YellowManAnimationHandler");
    r.Register<SandboxRival>("SandboxRival");
    r.Register<SandboxKnifeScatter>("SandboxKnifeScatter");
    r.Register<JoystickView>("JoystickView");
}

void BindWeaponConfig(Engine::Container& c, const std::string& assetsDir, const Engine::TemplateLibrary& library) {
    const std::string file = assetsDir + "/config/WeaponConfig.json";
    auto config = std::make_shared<WeaponConfig>(WeaponConfig::Load(file));
    config->Validate(library, file);
    c.BindInstance(std::move(config));
}

void DeclarePlayerSignals(Engine::SignalBus& bus) {
    using namespace Signals;
    bus.DeclareSignal<OnPlayerInitiatedSignal>();
    bus.DeclareSignal<OnGameRestartSignal>();
    bus.DeclareSignal<OnGameHomeSignal>();
    bus.DeclareSignal<OnGameOverSignal>();
    bus.DeclareSignal<OnPlayerLoseKnife>();
    bus.DeclareSignal<OnKnviesUiUpdateSignal>();
    bus.DeclareSignal<OnPlayerEnemyPositionSignal>();
}

namespace {

using Engine::StateDump;

void WriteVector(std::ostringstream& out, Engine::Vector3 v) { out << StateDump::Vector(v); }

void WriteCharacter(std::ostringstream& out, const Engine::GameObject& o, const IRingCharacter& c) {
    const KnifeRing& ring = c.Ring();
    out << "{\"name\":" << StateDump::Quote(o.Name()) << ",\"tag\":" << StateDump::Quote(o.Tag()) << ",\"position\":";
    WriteVector(out, o.Transform().Position());
    out << ",\"radius\":" << StateDump::Number(ring.KnivesDistance()) << ",\"knivesCount\":" << ring.KnivesCount()
        << ",\"spin\":" << StateDump::Number(ring.KnivesRotationAngle())
        << ",\"alive\":" << (c.Alive() ? "true" : "false") << ",\"godMode\":" << (c.GodModeOn() ? "true" : "false")
        << ",\"speedFactor\":" << StateDump::Number(c.SpeedFactor()) << ",\"ring\":[";
    bool first = true;
    for (const AngleObject& e : ring.GetKnivesList()) {
        if (!first) out << ',';
        first = false;
        out << "{\"angle\":" << StateDump::Number(e.Angle) << ",\"position\":";
        if (const Engine::GameObject* k = e.Object.Get()) {
            WriteVector(out, k->Transform().Position());
        } else {
            out << "null";
        }
        out << '}';
    }
    out << "]}";
}

}  // namespace

std::string DumpCharacters(const Engine::World& world) {
    std::ostringstream out;
    out << '[';
    bool first = true;
    for (const char* tag : {"Player", "EnemyPlayer"}) {
        for (Engine::GameObject* o : world.FindGameObjectsWithTag(tag)) {
            auto* c = o->GetComponent<IRingCharacter>();
            if (c == nullptr) continue;
            if (!first) out << ',';
            first = false;
            WriteCharacter(out, *o, *c);
        }
    }
    out << ']';
    return out.str();
}

}  // namespace Player
