#pragma once
// The stats of one enemy kind within a wave.

#include "waves/EnemyAttackType.h"

namespace Opponents {

struct EnemyStats {
    EnemyStats(EnemyAttackType type, int count, float xspeed, bool lookranged, float triggerradius)
        : Type(type), Count(count), XSpeed(xspeed), LookRanged(lookranged), TriggerRadius(triggerradius) {}

    EnemyAttackType Type;
    int Count;            // enemies of this kind the wave creates
    float XSpeed;         // navigation speed, world units per second
    bool LookRanged;      // reported by each enemy through IsLookRanged
    float TriggerRadius;  // world units

    bool operator==(const EnemyStats&) const = default;
};

}  // namespace Opponents
