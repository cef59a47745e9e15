#include "enemies/OpponentsModule.h"

#include <sstream>

#include "enemies/EnemyCharacterController.h"
#include "enemies/EnemyManager.h"
#include "enemies/TravelerEnemy.h"
#include "platform/di/Container.h"
#include "platform/engine/StateDump.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "waves/EnemyAttackType.h"

namespace Opponents {

namespace {

void WritePosition(std::ostringstream& out, Engine::Vector3 p) { out << Engine::StateDump::Vector(p); }

}  // namespace

void RegisterComponents(Engine::ComponentRegistry& r) {
    r.Register<TravelerEnemy>("TravelerEnemy");
    r.Register<EnemyCharacterController>("EnemyCharacterController");
}

void BindEnemyManager(Engine::Container& c) { c.Bind<EnemyManager>().As<IEnemyManager>(); }

std::string DumpEnemies(const Engine::World& world) {
    std::ostringstream out;
    out << '[';
    bool first = true;
    for (Engine::GameObject* o : world.FindGameObjectsWithTag("EnemyBot")) {
        const auto* e = o->GetComponent<TravelerEnemy>();
        if (e == nullptr) continue;
        if (!first) out << ',';
        first = false;
        out << "{\"kind\":\"" << ToString(e->WeaponType()) << "\",\"position\":";
        WritePosition(out, o->Transform().Position());
        out << ",\"wayPoint\":" << e->CurrentWayPoint() << ",\"alive\":" << (e->Alive() ? "true" : "false")
            << ",\"moving\":" << (e->AgentActive() ? "true" : "false") << '}';
    }
    out << ']';
    return out.str();
}

std::string DumpLyingKnives(const Engine::World& world) {
    std::ostringstream out;
    out << '[';
    bool first = true;
    for (Engine::GameObject* o : world.FindGameObjectsWithTag("WeaponUneq")) {
        if (!first) out << ',';
        first = false;
        WritePosition(out, o->Transform().Position());
    }
    out << ']';
    return out.str();
}

}  // namespace Opponents
