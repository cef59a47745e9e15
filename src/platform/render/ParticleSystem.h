#pragma once
// A particle effect that fires bursts: on Play it throws `burstCount` particles from its
// object in random directions within a cone around its up direction, each living
// `startLifetime` seconds of game time, shrinking and fading as it goes. It plays for
// `duration` seconds (and again each duration when it loops); it is alive while playing
// or while any particle lives.

#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/ComponentList.h"
#include "platform/scene/Component.h"

namespace Engine {

class FieldReader;

class ParticleSystem : public Component {
public:
    struct Def {
        float duration = 1.0F;
        float startLifetime = 0.8F;
        float startSpeed = 4.0F;
        float startSize = 0.25F;
        Color startColor{0.85F, 0.05F, 0.08F, 1.0F};
        Color endColor{0.55F, 0.0F, 0.02F, 0.0F};
        int burstCount = 24;
        float gravity = 1.0F;     // times the world's 9.81 m/s^2
        float coneAngle = 60.0F;  // degrees from the object's up direction
        bool looping = false;
        bool playOnAwake = false;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    // Stops emitting; particles already out live on.
    void Stop();
    void Clear();
    [[nodiscard]] bool IsPlaying() const { return _playing; }
    // Playing or with live particles; with children, any effect below counts too.
    [[nodiscard]] bool IsAlive(bool withChildren = true) const;
    [[nodiscard]] float Duration() const { return _def.duration; }
    [[nodiscard]] float StartLifetime() const { return _def.startLifetime; }
    [[nodiscard]] bool Looping() const { return _def.looping; }
    [[nodiscard]] std::size_t ParticleCount() const { return _particles.size(); }

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0F;
    };
    [[nodiscard]] const std::vector<Particle>& Particles() const { return _particles; }
    [[nodiscard]] const Def& Settings() const { return _def; }

    ListSlot& RenderSlot() { return _slot; }

private:
    void Burst();
    float Random01();

    Def _def;
    std::vector<Particle> _particles;
    bool _playing = false;
    float _elapsed = 0.0F;
    std::uint32_t _random = 0x9E3779B9U;
    ListSlot _slot;
};

}  // namespace Engine
