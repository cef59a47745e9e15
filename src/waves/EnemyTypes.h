#pragma once
// One outfit row of an enemy template: colour, hat, moustache and weapon templates, the
// weapon kind and the animator flag of its stance. Title and Id are not read by the game.

#include <string>

#include "platform/math/Vector.h"
#include "platform/templates/FieldReader.h"
#include "waves/EnemyAttackType.h"

namespace Opponents {

struct EnemyTypes {
    std::string Title;
    int Id = 0;
    Engine::Color OutfitColor = Engine::Color::White();
    std::string Hat;  // object template names; empty when the row has none
    std::string Moustasche;
    std::string WeaponObject;
    EnemyAttackType Weapon = EnemyAttackType::Katana;
    std::string AnimationFlag;  // animator bool parameter of the weapon's stance

    // Reads a row of a data file; "Weapon" is a kind's name. Errors name the file and field.
    void Read(const Engine::FieldReader& r);
};

}  // namespace Opponents
