#include "player/WeaponConfig.h"

#include "platform/base/Errors.h"
#include "platform/templates/FieldReader.h"
#include "platform/templates/TemplateLibrary.h"

namespace Player {

WeaponConfig WeaponConfig::Load(const std::string& path) {
    const Engine::JsonDocument doc = Engine::ParseJsonFile(path);
    return Read(doc.Reader(path));
}

WeaponConfig WeaponConfig::Read(const Engine::FieldReader& r) {
    WeaponConfig c;
    r.Required("Weapons", c.Weapons);
    for (const Engine::FieldReader& s : r.ObjectArray("SkinWeapons")) {
        WepaonSckin skin;
        s.Required("Name", skin.Name);
        s.Required("Price", skin.Price);
        s.Required("Template", skin.Template);
        if (skin.Price < 0) s.Fail("Price", "must not be negative");
        s.Finish();
        c.SkinWeapons.push_back(std::move(skin));
    }
    r.Finish();
    if (static_cast<int>(c.Weapons.size()) <= kLastBotKnife) {
        r.Fail("Weapons", "needs at least " + std::to_string(kLastBotKnife + 1) + " knife templates");
    }
    if (c.SkinWeapons.empty()) r.Fail("SkinWeapons", "needs at least one skin");
    return c;
}

void WeaponConfig::Validate(const Engine::TemplateLibrary& library, const std::string& file) const {
    auto check = [&](const std::string& name, const std::string& where) {
        if (!library.Has(name))
            throw Engine::AssetError(file + ": " + where + ": object template '" + name + "' not found");
    };
    for (std::size_t i = 0; i < Weapons.size(); ++i) check(Weapons[i], "Weapons[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < SkinWeapons.size(); ++i) {
        check(SkinWeapons[i].Template, "SkinWeapons[" + std::to_string(i) + "].Template");
    }
}

const std::string& WeaponConfig::SkinTemplate(int index) const {
    if (index < 0 || index >= static_cast<int>(SkinWeapons.size())) return SkinWeapons.front().Template;
    return SkinWeapons[static_cast<std::size_t>(index)].Template;
}

}  // namespace Player
