#include "player/SandboxRival.h"

#include <cmath>

#include "core/Signals.h"
#include "platform/di/SignalBus.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"
#include "player/WeaponConfig.h"

namespace Player {

void SandboxRival::Def::Read(const Engine::FieldReader& r) {
    r.Read("knives", Knives);
    r.Read("knife", Knife);
    r.Read("id", Id);
    r.Read("nickName", NickName);
    r.Read("circleRadius", CircleRadius);
    r.Read("speed", Speed);
}

void SandboxRival::Configure(const Def& d, Engine::TemplateContext& ctx) {
    Engine::GameObject* knives = ctx.Find(d.Knives);
    _knives = knives != nullptr ? knives->Handle() : Engine::ObjectHandle{};
    _knife = d.Knife;
    _id = d.Id;
    _nickName = d.NickName;
    _circleRadius = d.CircleRadius;
    _speed = d.Speed;
}

void SandboxRival::Construct(Engine::Time& time, Engine::TemplateLibrary& library, Engine::SignalBus* bus,
                             WeaponConfig* weapons) {
    _time = &time;
    _library = &library;
    _bus = bus;
    _weapons = weapons;
}

void SandboxRival::Start() {
    if (_knife.empty() && _weapons != nullptr) _knife = _weapons->Weapons.at(WeaponConfig::kFirstBotKnife);
    _home = transform().Position();
    _ring.SetKnifeTemplate(_knife);
    _ring.Bind(gameObject(), _knives.Get(), *_library, *_time);
    _ring.InitKnives();
    OnRingChanged(static_cast<int>(_ring.GetKnivesList().size()));
}

void SandboxRival::Update() {
    _ring.UpdatePickupRadius();
    if (_alive && _circleRadius > 0.0F) {
        _angle += _speed / _circleRadius * _time->DeltaTime();
        const Engine::Vector3 p{_home.x + _circleRadius * std::sin(_angle), _home.y,
                                _home.z + _circleRadius * std::cos(_angle)};
        const Engine::Vector3 dir = p - transform().Position();
        if (dir.SqrMagnitude() > 1e-10F) transform().SetRotation(Engine::Quaternion::LookRotation(dir));
        transform().SetPosition(p);
    }
    _ring.Spin();
}

void SandboxRival::OnRingChanged(int knives) {
    if (_bus == nullptr || !_bus->IsDeclared<Signals::OnKnviesUiUpdateSignal>()) return;
    Signals::OnKnviesUiUpdateSignal s;
    s.Id = _id;
    s.NickName = _nickName;
    s.Knives = knives;
    _bus->Fire(s);
}

void SandboxRival::DeathRagdoll(bool playerKilled) {
    if (!_alive || _ring.GetKnivesList().size() > 3) return;
    _alive = false;
    _killedByPlayer = playerKilled;
    _ring.DropAll();
    GetWorld().Destroy(gameObject());
}

}  // namespace Player
