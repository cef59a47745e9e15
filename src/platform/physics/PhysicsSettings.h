#pragma once
// Layer names, the layer collision matrix and the world constants of the physics world,
// read once from a settings file (assets/settings/Physics.json).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/math/Vector.h"

namespace Engine {

class FieldReader;

// A set of layers: bit n stands for layer n.
struct LayerMask {
    std::uint32_t Bits = 0xFFFFFFFFU;

    static constexpr LayerMask All() { return {0xFFFFFFFFU}; }
    static constexpr LayerMask None() { return {0U}; }
    static constexpr LayerMask Only(int layer) { return {1U << static_cast<unsigned>(layer)}; }
    [[nodiscard]] constexpr bool Contains(int layer) const {
        return ((Bits >> static_cast<unsigned>(layer)) & 1U) != 0;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

class PhysicsSettings {
public:
    static constexpr int kLayerCount = 32;

    // Every layer collides with every layer; layer 0 is named "Default".
    PhysicsSettings();

    // File format:
    //   { "gravity": [0, -9.81, 0],
    //     "layers": { "0": "Default", "15": "Pickable" },
    //     "ignore": { "Pickable": ["Default", "16"] } }
    // "ignore" maps a layer to the layers (by name or number) it never meets. Errors name the
    // file and the field.
    static PhysicsSettings Load(const std::string& path);
    static PhysicsSettings Read(const FieldReader& r);

    [[nodiscard]] bool Collides(int a, int b) const;
    void SetCollides(int a, int b, bool collide);
    // The layers that `layer` meets.
    [[nodiscard]] LayerMask CollisionMask(int layer) const;

    // -1 when no layer has that name.
    [[nodiscard]] int NameToLayer(std::string_view name) const;
    [[nodiscard]] const std::string& LayerName(int layer) const;
    void SetLayerName(int layer, std::string name);
    // The mask of the named layers; an unknown name is an ArgumentError.
    [[nodiscard]] LayerMask MaskOf(std::initializer_list<std::string_view> names) const;

    Vector3 Gravity{0.0F, -9.81F, 0.0F};

private:
    std::array<std::string, kLayerCount> _names;
    std::array<std::uint32_t, kLayerCount> _masks{};
};

}  // namespace Engine
