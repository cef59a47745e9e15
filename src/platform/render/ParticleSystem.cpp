#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/render/RenderScene.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"

namespace Engine {

void ParticleSystem::Def::Read(const FieldReader& r) {
    r.Read("duration", duration);
    r.Read("startLifetime", startLifetime);
    r.Read("startSpeed", startSpeed);
    r.Read("startSize", startSize);
    r.Read("startColor", startColor);
    r.Read("endColor", endColor);
    r.Read("burstCount", burstCount);
    r.Read("gravity", gravity);
    r.Read("coneAngle", coneAngle);
    r.Read("looping", looping);
    r.Read("playOnAwake", playOnAwake);
    if (duration <= 0.0F) r.Fail("duration", "must be positive");
    if (startLifetime <= 0.0F) r.Fail("startLifetime", "must be positive");
    if (burstCount < 0 || burstCount > 1000) r.Fail("burstCount", "must be between 0 and 1000");
}

void ParticleSystem::Configure(const Def& def) {
    _def = def;
    // Room for every burst that can be alive at once, so that playing never allocates.
    const int overlapping = def.looping ? static_cast<int>(std::ceil(def.startLifetime / def.duration)) + 1 : 2;
    _particles.reserve(static_cast<std::size_t>(def.burstCount) * static_cast<std::size_t>(overlapping));
}

void ParticleSystem::Start() {
    _random ^= static_cast<std::uint32_t>(Serial() * 2654435761U);
    if (_def.playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Particles.Add(*this);
}

void ParticleSystem::OnDisable() {
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Particles.Remove(*this);
}

void ParticleSystem::Play() {
    _playing = true;
    _elapsed = 0.0F;
    Burst();
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Clear() { _particles.clear(); }

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (_playing || !_particles.empty()) return true;
    if (!withChildren) return false;
    for (const Transform* child : transform().Children()) {
        const auto* p = child->Owner().GetComponentInChildren<ParticleSystem>();
        if (p != nullptr && p->IsAlive(true)) return true;
    }
    return false;
}

void ParticleSystem::Update() {
    const auto* time = GetWorld().TryGetSystem<Engine::Time>();
    const float dt = time == nullptr ? 0.0F : time->DeltaTime();
    const Vector3 g{0.0F, -9.81F * _def.gravity, 0.0F};
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= _def.startLifetime) {
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!_playing) return;
    _elapsed += dt;
    if (_elapsed < _def.duration) return;
    if (_def.looping) {
        _elapsed -= _def.duration;
        Burst();
    } else {
        _playing = false;
    }
}

float ParticleSystem::Random01() {
    // xorshift32: each effect has its own sequence and leaves the game's generator alone.
    _random ^= _random << 13U;
    _random ^= _random >> 17U;
    _random ^= _random << 5U;
    return static_cast<float>(_random >> 8U) / static_cast<float>(1U << 24U);
}

void ParticleSystem::Burst() {
    const Vector3 origin = transform().Position();
    const Quaternion rotation = transform().Rotation();
    const float maxTilt = _def.coneAngle * 0.017453292F;
    for (int i = 0; i < _def.burstCount && _particles.size() < _particles.capacity(); ++i) {
        const float tilt = maxTilt * std::sqrt(Random01());
        const float turn = 6.2831853F * Random01();
        const Vector3 local{std::sin(tilt) * std::cos(turn), std::cos(tilt), std::sin(tilt) * std::sin(turn)};
        const float speed = _def.startSpeed * (0.6F + 0.4F * Random01());
        _particles.push_back({origin, rotation * local * speed, 0.0F});
    }
}

}  // namespace Engine
