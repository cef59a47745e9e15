#include "arena/ApplyShader.h"

#include <string>
#include <vector>

#include "core/GDebug.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"

namespace Arena {
namespace {

void Refresh(Engine::Material& m, const ApplyShader* sender) {
    const std::string shaderName(m.Shader().Name);
    Core::GDebug::Log(shaderName, sender, {});
    const Engine::Shader* shader = Engine::Shader::Find(shaderName);
    if (shader == nullptr) {
        Core::GDebug::Log("unable to refresh shader: " + shaderName + " in material " + m.Name(), sender, {});
        return;
    }
    m.SetShader(*shader);
    if (m.GetFloatArray("_Mode") == nullptr) return;
    const float mode = m.HasFloat("_Mode") ? m.GetFloat("_Mode") : 0.0F;
    if (mode == 1.0F) {
        m.SetFloat("_Mode", 1.0F);
        m.SetRenderQueue(3100);
    } else if (mode == 3.0F) {
        m.SetFloat("_Mode", 3.0F);
        m.SetRenderQueue(3000);
    } else {
        m.SetRenderQueue(2000);
    }
}

}  // namespace

void ApplyShader::OnEnable() {
    std::vector<Engine::MeshRenderer*> renderers;
    gameObject().GetComponentsInChildren<Engine::MeshRenderer>(renderers, false);
    Core::GDebug::Log(std::to_string(renderers.size()), this, {});
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const auto& materials = renderers[i]->SharedMaterials();
        Core::GDebug::Log(std::to_string(i), this, {});
        Core::GDebug::Log(renderers[i]->gameObject().Name() + " " + std::to_string(materials.size()), this, {});
        if (materials.size() > 1) {
            Core::GDebug::Log((materials[0] ? materials[0]->Name() : std::string("null")) + " " +
                                  (materials[1] ? materials[1]->Name() : std::string("null")),
                              this, {});
        }
        for (const auto& m : materials) {
            if (m) Refresh(*m, this);
        }
    }
}

}  // namespace Arena
