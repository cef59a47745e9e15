#include "platform/physics/InstallPhysics.h"

#include <filesystem>
#include <memory>

#include "platform/base/Errors.h"
#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace Engine {

PhysicsSystem& InstallPhysics(ModuleHost& host, const std::string& settingsFile) {
    PhysicsSettings settings;
    if (!settingsFile.empty()) {
        if (!std::filesystem::exists(settingsFile)) throw AssetError(settingsFile + ": physics settings not found");
        settings = PhysicsSettings::Load(settingsFile);
    } else {
        const std::string fallback = host.Options().assetsDir + "/settings/Physics.json";
        if (std::filesystem::exists(fallback)) settings = PhysicsSettings::Load(fallback);
    }
    return InstallPhysics(host, std::move(settings));
}

PhysicsSystem& InstallPhysics(ModuleHost& host, PhysicsSettings settings) {
    auto system = std::make_shared<PhysicsSystem>(host.GetWorld(), std::move(settings));
    PhysicsSystem* raw = system.get();
    host.AppScope().BindInstance(std::move(system));
    host.GetWorld().SetSystem<PhysicsSystem>(raw);
    host.On(FramePhase::Fixed, [raw] { raw->Step(static_cast<float>(Time::kFixedStep)); });

    ComponentRegistry& components = host.Components();
    components.Register<Rigidbody>("Rigidbody");
    components.Register<BoxCollider>("BoxCollider");
    components.Register<SphereCollider>("SphereCollider");
    components.Register<CapsuleCollider>("CapsuleCollider");
    return *raw;
}

}  // namespace Engine
