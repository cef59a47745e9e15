#pragma once
// What differs between the characters that carry a knife ring (the player, the bots): the
// ring calls these hooks at fixed points of its operations.

namespace Player {

class IKnifeRingOwner {
public:
    virtual ~IKnifeRingOwner() = default;
    // The owner flag handed to every new ring knife (false: the player's ring).
    [[nodiscard]] virtual bool RingEnemyEquipped() const = 0;
    // First step of an add (the player scores a point).
    virtual void OnRingKnifeAdding() = 0;
    // First step of a remove, before the shield guard (the player's knife sound).
    virtual void OnRingKnifeRemoving() = 0;
    // While true a remove stops after its first step.
    [[nodiscard]] virtual bool RingGuarded() const = 0;
    // After every add and effective remove, with the number of entries.
    virtual void OnRingChanged(int knives) = 0;
    // Last step of an effective remove, with the number of entries left.
    virtual void OnRingKnifeLost(int knives) = 0;
    // Whether the container's world rotation is held still after all per-frame steps.
    [[nodiscard]] virtual bool RingPinsContainer() const = 0;
};

}  // namespace Player
