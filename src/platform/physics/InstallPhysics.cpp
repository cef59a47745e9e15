#include "platform/physics/InstallPhysics.h"

#include <filesystem>
#include <memory>

#include "platform/base/Errors.h"
#include "platform/engine/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace Engine {

PhysicsSystem& InstallPhysics(Runtime& runtime, const std::string& settingsFile) {
    PhysicsSettings settings;
    if (!settingsFile.empty()) {
        if (!std::filesystem::exists(settingsFile)) throw AssetError(settingsFile + ": physics settings not found");
        settings = PhysicsSettings::Load(settingsFile);
    } else {
        const std::string fallback = runtime.Options().assetsDir + "/settings/Physics.json";
        if (std::filesystem::exists(fallback)) settings = PhysicsSettings::Load(fallback);
    }
    return InstallPhysics(runtime, std::move(settings));
}

PhysicsSystem& InstallPhysics(Runtime& runtime, PhysicsSettings settings) {
    auto system = std::make_shared<PhysicsSystem>(runtime.GetWorld(), std::move(settings));
    PhysicsSystem* raw = system.get();
    runtime.AppScope().BindInstance(std::move(system));
    runtime.GetWorld().SetSystem<PhysicsSystem>(raw);
    runtime.On(FramePhase::Fixed, [raw] { raw->Step(static_cast<float>(Time::kFixedStep)); });

    ComponentRegistry& components = runtime.Components();
    components.Register<Rigidbody>("Rigidbody");
    components.Register<BoxCollider>("BoxCollider");
    components.Register<SphereCollider>("SphereCollider");
    components.Register<CapsuleCollider>("CapsuleCollider");
    return *raw;
}

}  // namespace Engine
