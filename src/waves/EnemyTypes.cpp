#include "waves/EnemyTypes.h"

namespace Opponents {

void EnemyTypes::Read(const Engine::FieldReader& r) {
    r.Read("Title", Title);
    r.Read("Id", Id);
    r.Read("OutfitColor", OutfitColor);
    r.Read("Hat", Hat);
    r.Read("Moustasche", Moustasche);
    r.Read("WeaponObject", WeaponObject);
    r.Read("AnimationFlag", AnimationFlag);
    if (r.Has("Weapon")) {
        std::string name;
        r.Read("Weapon", name);
        const auto kind = ParseEnemyAttackType(name);
        if (!kind) r.Fail("Weapon", "'" + name + "' is not an enemy kind (Katana, Knife, Kosa, Sword, Tomohawk)");
        Weapon = *kind;
    }
}

}  // namespace Opponents
