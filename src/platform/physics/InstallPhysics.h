#pragma once
// Creates the physics system of a runtime: reads the layer settings, steps the world in
// the fixed phase (1/60 s of game time per step), makes the system reachable from
// components (World::GetSystem) and from the application scope, and registers the
// components by name for templates: "Rigidbody", "BoxCollider", "SphereCollider",
// "CapsuleCollider".

#include <string>

namespace Engine {

class ModuleHost;
class PhysicsSystem;
class PhysicsSettings;

// `settingsFile` defaults to <assets>/settings/Physics.json; without that file every
// layer meets every layer.
PhysicsSystem& InstallPhysics(ModuleHost& host, const std::string& settingsFile = {});
PhysicsSystem& InstallPhysics(ModuleHost& host, PhysicsSettings settings);

}  // namespace Engine
