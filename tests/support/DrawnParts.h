#pragma once
// What the render scene would draw of one object and everything below it this frame: how
// many materials and labels, and the alpha of each. A dead body's fade is read through it.

#include <algorithm>
#include <map>
#include <utility>

#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace TestSupport {

struct DrawnParts {
    // One entry per material of a renderer, and per label: its alpha this frame.
    std::map<std::pair<const void*, std::size_t>, float> alpha;

    [[nodiscard]] int Count() const { return static_cast<int>(alpha.size()); }
    // Each part's alpha against its alpha in `before`, lowest and highest (1 when none).
    [[nodiscard]] std::pair<float, float> ShareOf(const DrawnParts& before) const {
        float low = 1.0F, high = 1.0F;
        bool first = true;
        for (const auto& [key, a] : alpha) {
            const auto it = before.alpha.find(key);
            if (it == before.alpha.end() || it->second <= 0.0F) continue;
            const float share = a / it->second;
            low = first ? share : std::min(low, share);
            high = first ? share : std::max(high, share);
            first = false;
        }
        return {low, high};
    }
};

// `root` may be gone: nothing of it is drawn then, which the count of 0 says.
inline DrawnParts DrawnPartsOf(Engine::World& world, const Engine::ObjectHandle& root) {
    DrawnParts out;
    const Engine::GameObject* r = root.Get();
    auto* scene = world.TryGetSystem<Engine::RenderScene>();
    if (scene == nullptr) return out;
    const auto below = [r](const Engine::Component& c) {
        return r != nullptr && (&c.transform() == &r->Transform() || c.transform().IsChildOf(r->Transform()));
    };
    for (Engine::MeshRenderer* m : scene->Renderers.Items()) {
        if (!below(*m) || !m->IsActiveAndEnabled()) continue;
        const auto& mats = m->SharedMaterials();
        for (std::size_t i = 0; i < mats.size(); ++i) out.alpha[{m, i}] = mats[i]->GetColor().a;
    }
    for (Engine::TextLabel* l : scene->Labels.Items()) {
        if (below(*l) && l->Drawn()) out.alpha[{l, 0}] = l->GetColor().a;
    }
    return out;
}

}  // namespace TestSupport
