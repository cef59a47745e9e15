#pragma once
// A stand-in player that plays with a finger: each frame it looks at what the screen shows
// (the characters, rings, lying knives and path-walkers the main camera projects inside the
// screen) and drags the floating joystick towards what its style wants, as touch down, move
// and up in screen pixels. It reads nothing the screen does not show.

#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Vector.h"

namespace Engine {
class World;
class Camera;
}  // namespace Engine

namespace Autopilot {

enum class Style { Careful, Greedy, Aggressive };

// What is on screen this frame, in screen pixels.
struct View {
    struct Ring {
        Engine::Vector2 at;
        int knives = 0;
    };
    std::optional<Ring> me;
    std::vector<Ring> rivals;
    std::vector<Engine::Vector2> knives;  // lying on the ground
    std::vector<Engine::Vector2> prey;    // path-walkers
};

class Autopilot final : public Engine::IInputSource {
public:
    Autopilot(const Engine::World& world, Style style) : _world(world), _style(style) {}
    // The style named careful, greedy or aggressive; empty when the name is none of them.
    static std::optional<Style> StyleNamed(const std::string& name);

    void Poll(Engine::Input& input, double realTime) override;
    // Where the style wants to go from this view: a screen direction, or none to stand.
    [[nodiscard]] static std::optional<Engine::Vector2> Decide(const View& view, Style style);
    [[nodiscard]] static View Look(const Engine::World& world, const Engine::Camera& camera, int width, int height);

private:
    void Steer(Engine::Input& input, Engine::Vector2 direction);
    void Lift(Engine::Input& input);

    const Engine::World& _world;
    Style _style;
    bool _down = false;
    Engine::Vector2 _finger;
    int _strokeFrames = 0;
};

}  // namespace Autopilot
