#pragma once
// The weapon configuration asset: the knife templates and the knife skins the player buys.

#include <string>
#include <vector>

namespace Engine {
class FieldReader;
class TemplateLibrary;
}  // namespace Engine

namespace Player {

// One knife skin.
struct WepaonSckin {
    std::string Name;
    int Price = 0;
    std::string Template;
};

class WeaponConfig {
public:
    static constexpr int kFirstRainKnife = 5;
    static constexpr int kLastRainKnife = 9;
    static constexpr int kFirstBotKnife = 5;
    static constexpr int kLastBotKnife = 13;

    // Reads assets/config/WeaponConfig.json (errors name the file and the field).
    static WeaponConfig Load(const std::string& path);
    static WeaponConfig Read(const Engine::FieldReader& r);
    // Throws AssetError when a list is too short or names a template that does not exist.
    void Validate(const Engine::TemplateLibrary& library, const std::string& file) const;

    // The template of skin `index`; the first skin's for an index out of range.
    [[nodiscard]] const std::string& SkinTemplate(int index) const;

    std::vector<std::string> Weapons;
    std::vector<WepaonSckin> SkinWeapons;
};

}  // namespace Player
