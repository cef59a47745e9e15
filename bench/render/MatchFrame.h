#pragma once
// A match-sized frame built from the demo templates: the arena, 45 characters with hats
// and name signs, five of them with a ring of knives, and 300 knives in all. Shared by
// the draw-call test and the renderer benchmark.

#include <cmath>
#include <string>

#include "platform/engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

namespace RenderBench {

inline constexpr int kCharacters = 45;
inline constexpr int kRings = 5;
inline constexpr int kKnivesPerRing = 20;
inline constexpr int kKnives = 300;

// Puts the camera at the match camera's angle, `distance` metres back from `target`.
inline void PlaceCamera(Engine::Camera& camera, Engine::Vector3 target, float distance) {
    const Engine::Quaternion r = Engine::Quaternion::Euler(32.898F, -15.788F, -0.135F);
    camera.transform().SetPositionAndRotation(target - (r * Engine::Vector3::Forward()) * distance, r);
}

inline Engine::Camera& BuildMatchFrame(Engine::Runtime& runtime, const std::string& demoTemplates) {
    Engine::World& world = runtime.GetWorld();
    Engine::TemplateLibrary& templates = runtime.Templates();
    if (!templates.Has("DemoArena")) {
        templates.LoadFolder(demoTemplates);
        templates.Validate();
    }
    templates.Instantiate("DemoArena");

    Engine::GameObject& sun = world.CreateObject("Sun");
    sun.Transform().SetEulerAngles({50, -35, 0});
    sun.AddComponent<Engine::Light>();
    Engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    Engine::Camera::Def def;
    def.background = {0.8F, 0.93F, 1.0F, 1.0F};
    def.skyTop = {0.36F, 0.66F, 0.98F, 1.0F};
    def.farClipPlane = 300.0F;
    camera.Configure(def);

    const Engine::Color outfits[] = {
        {0.2F, 0.55F, 1.0F}, {1.0F, 0.3F, 0.3F}, {0.3F, 0.85F, 0.35F}, {1.0F, 0.75F, 0.15F}, {0.7F, 0.4F, 1.0F}};
    int knives = 0;
    for (int i = 0; i < kCharacters; ++i) {
        const float x = -16.0F + static_cast<float>(i % 9) * 4.0F;
        const float z = -16.0F + static_cast<float>(i / 9) * 7.5F + (i / 9 >= 2 ? 4.0F : 0.0F);
        Engine::GameObject& c = templates.Instantiate(
            "DemoCharacter",
            {.position = Engine::Vector3{x, 0, z}, .rotation = Engine::Quaternion::Euler(0, 180.0F + 17.0F * i, 0)});
        auto* body = c.GetComponent<Engine::MeshRenderer>();
        const auto& own = body->Materials();
        own[2]->SetColor(outfits[i % 5]);
        own[8]->SetColor(outfits[i % 5]);
        Engine::GameObject& sign = world.CreateObject("Sign", &c);
        sign.Transform().SetLocalPosition({0, 2.6F, 0});
        auto& name = sign.AddComponent<Engine::TextLabel>();
        name.SetText("Fighter" + std::to_string(i));
        // The rivals' plates carry a mark before the name, as the game's do.
        if (i > 0) name.SetMark({{-0.5F, -0.5F}, {0.5F, -0.5F}, {0.5F, 0.5F}, {-0.5F, 0.5F}}, outfits[i % 5]);
        if (i >= kRings) continue;
        Engine::GameObject& ring = world.CreateObject("Knives", &c);
        ring.Transform().SetLocalPosition({0, 0.8F, 0});
        for (int k = 0; k < kKnivesPerRing; ++k, ++knives) {
            const float a = 360.0F * static_cast<float>(k) / kKnivesPerRing;
            const float rad = a * 0.017453292F;
            const float radius = 2.2F;
            Engine::GameObject& knife = templates.Instantiate("DemoKnife", {.parent = &ring});
            knife.Transform().SetLocalPosition({std::sin(rad) * radius, 0, std::cos(rad) * radius});
            knife.Transform().SetLocalEulerAngles({0, a, 0});
            knife.Transform().SetLocalScale({1.4F, 1.4F, 1.4F});
        }
    }
    for (int k = 0; knives < kKnives; ++k, ++knives) {
        const float x = -19.0F + static_cast<float>((k * 37) % 380) / 10.0F;
        const float z = -18.0F + static_cast<float>((k * 53) % 370) / 10.0F;
        const float y = (k % 4 == 0) ? 3.0F : 0.05F;  // some still falling
        templates.Instantiate("DemoKnife", {.position = Engine::Vector3{x, y, std::fabs(z) < 2.0F ? z + 4.0F : z},
                                            .rotation = Engine::Quaternion::Euler(0, static_cast<float>(k * 41), 0)});
    }
    return camera;
}

}  // namespace RenderBench
