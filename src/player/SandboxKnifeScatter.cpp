#include "player/SandboxKnifeScatter.h"

#include "platform/templates/FieldReader.h"
#include "platform/templates/TemplateLibrary.h"
#include "player/WeaponConfig.h"
#include "player/WeaponTrigger.h"

namespace Player {

void SandboxKnifeScatter::Construct(Engine::TemplateLibrary& library, WeaponConfig* weapons) {
    _library = &library;
    _weapons = weapons;
}

void SandboxKnifeScatter::Start() {
    if (_library == nullptr || _weapons == nullptr) return;
    const int span = WeaponConfig::kLastRainKnife - WeaponConfig::kFirstRainKnife + 1;
    for (std::size_t i = 0; i < _points.size(); ++i) {
        const auto index = static_cast<std::size_t>(WeaponConfig::kFirstRainKnife + static_cast<int>(i) % span);
        Engine::GameObject& knife = _library->Instantiate(_weapons->Weapons.at(index));
        if (auto* trigger = knife.GetComponent<WeaponTrigger>()) trigger->SetSpawnDown();
        knife.Transform().SetPosition(_points[i]);
    }
}

}  // namespace Player
