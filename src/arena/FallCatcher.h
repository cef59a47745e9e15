#pragma once
// On the arena map: a loose knife or power-up that slips below the world (through a seam of
// the ground, off an edge) is put back over the ground at a drop point and falls again, so
// nothing falls for ever.

#include "platform/scene/Component.h"

namespace Arena {

class FallCatcher : public Engine::Component {
public:
    // Below every collider of the map.
    static constexpr float kWorldFloor = -5.0F;
    static constexpr int kCheckEveryFrames = 30;

    void Update() override;
    // Returns every loose object below the floor to the ground now; how many there were.
    int CatchFallen();

private:
    int _frames = 0;
};

}  // namespace Arena
