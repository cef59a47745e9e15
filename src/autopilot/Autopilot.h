#pragma once
// A stand-in player that plays with a finger: each frame it looks at what the screen shows
// (the View: characters, rings, lying knives and path-walkers inside the window, and the
// widgets drawn over them), asks its Pilot what to do, and does it as touches in window
// pixels: a drag of the floating joystick in the match, a tap on the middle of a control
// anywhere else, through the same touch path as a finger. It reads nothing the screen does
// not show.

#include <cstdint>

#include "autopilot/Pilot.h"
#include "autopilot/View.h"
#include "platform/input/Input.h"

namespace Engine {
class World;
}  // namespace Engine

namespace Autopilot {

class Autopilot final : public Engine::IInputSource {
public:
    // Plays `matches` matches through the whole loop and then quits at the menu.
    Autopilot(const Engine::World& world, Style style, int matches, std::uint64_t seed)
        : _world(world), _pilot(style, matches, seed) {}

    void Poll(Engine::Input& input, double realTime) override;

private:
    void Steer(Engine::Input& input, Engine::Vector2 direction);
    void Lift(Engine::Input& input);

    const Engine::World& _world;
    Pilot _pilot;
    View _view;
    bool _down = false;
    bool _tapping = false;  // a tap's finger is down and lifts on the next frame
    Engine::Vector2 _finger;
    int _strokeFrames = 0;
};

}  // namespace Autopilot
