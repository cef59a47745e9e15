#include "player/StandardShaderUtils.h"

#include <array>

#include "platform/render/Material.h"
#include "platform/tween/TweenSystem.h"

namespace Player {

namespace {

struct ModeRow {
    int src;
    int dst;
    int zWrite;
    bool alphaTest;
    bool alphaBlend;
    bool alphaPremultiply;
    int renderQueue;
};

constexpr std::array<ModeRow, 4> kModes = {{
    {1, 0, 1, false, false, false, -1},
    {1, 0, 1, true, false, false, 2450},
    {5, 10, 0, false, true, false, 3000},
    {1, 10, 0, false, false, true, 3000},
}};

void Keyword(Engine::Material& m, const char* name, bool on) {
    if (on) {
        m.EnableKeyword(name);
    } else {
        m.DisableKeyword(name);
    }
}

}  // namespace

void StandardShaderUtils::ChangeRenderMode(Engine::Material& material, BlendMode blendMode) {
    const ModeRow& row = kModes.at(static_cast<std::size_t>(blendMode));
    material.SetInt("_SrcBlend", row.src);
    material.SetInt("_DstBlend", row.dst);
    material.SetInt("_ZWrite", row.zWrite);
    Keyword(material, "_ALPHATEST_ON", row.alphaTest);
    Keyword(material, "_ALPHABLEND_ON", row.alphaBlend);
    Keyword(material, "_ALPHAPREMULTIPLY_ON", row.alphaPremultiply);
    material.SetRenderQueue(row.renderQueue);
}

Engine::Tween StandardShaderUtils::FadeAlpha(Engine::TweenSystem& tweens, const Engine::GameObject& owner,
                                             Engine::Material& material, float end, float seconds) {
    // The material lives as long as the owner's renderer, and the tween ends with the owner.
    Engine::Material* m = &material;
    return tweens.Fade(
        owner, [m] { return m->GetColor().a; },
        [m](float a) {
            Engine::Color c = m->GetColor();
            c.a = a;
            m->SetColor(c);
        },
        end, seconds);
}

}  // namespace Player
