#pragma once
// What the screen shows a player in one frame: the characters, rings, lying knives,
// path-walkers and obstacles that the main camera projects inside the window, and the widgets drawn over
// them (screens, the in-game display, the advert). The stand-in player decides from this
// alone; `Look` is the only place that reads the world to fill it.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/ui/UiSystem.h"

namespace Engine {
class World;
class Camera;
}  // namespace Engine

namespace Autopilot {

struct View {
    struct Ring {
        Engine::Vector2 at;
        int knives = 0;
        float radius = 0;  // how far the ring's knives reach from the body, in pixels
    };
    // Something standing on the ground that knocks ring knives off (a crate, a rock, a tree,
    // a bush), as a circle around its footprint.
    struct Obstacle {
        Engine::Vector2 at;
        float radius = 0;
    };
    std::optional<Ring> me;
    std::vector<Ring> rivals;
    std::vector<Engine::Vector2> knives;  // lying on the ground
    std::vector<Engine::Vector2> prey;    // path-walkers
    std::vector<Obstacle> obstacles;
    std::vector<Engine::Ui::ShownWidget> widgets;  // in draw order, the top last

    // A control named `name` under a screen named `screen` that is fully shown and that a
    // touch at its middle would press, or null.
    [[nodiscard]] const Engine::Ui::ShownWidget* Control(std::string_view screen, std::string_view name) const;
    // Whether anything of `screen` is drawn (of its part `name`, or below it, when one is given).
    [[nodiscard]] bool Shows(std::string_view screen, std::string_view name = {}) const;

    // Fills the view from the world: the arena through `camera` (when there is one) and the
    // widgets of the widget layer, in a window of `width` x `height` pixels.
    static void Look(const Engine::World& world, const Engine::Camera* camera, int width, int height, View& out);
};

}  // namespace Autopilot
