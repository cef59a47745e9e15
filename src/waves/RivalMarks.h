#pragma once
// The marks that tell the four rival bots apart without their colour, so that a bot's colour
// is never the only way to know it. Bot index i wears mark i: a circle, a triangle, a
// square and a star, four shapes that differ in outline alone.
//
// Where they are shown: each bot carries its mark flat on the ground under its feet, in the
// bot's colour on a light rim (the bot template's "TriggerSign/Marks/<Name>" nodes, of which
// the bot shows its own). A screen that lists or points at a bot shows the same shape beside
// the bot's colour: draw it from Outline() in 2D, or as Primitive() in the 3D scene.

#include <array>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/Mesh.h"

namespace Opponents {

enum class RivalMark { Circle, Triangle, Square, Star };

struct RivalMarks {
    static constexpr int kCount = 4;
    static constexpr std::array<RivalMark, kCount> kAll = {RivalMark::Circle, RivalMark::Triangle, RivalMark::Square,
                                                           RivalMark::Star};

    // The mark of bot `botIndex` (0 to 3; further indices go round again, negative ones
    // count as 0).
    static RivalMark Of(int botIndex);
    // "Circle", "Triangle", "Square", "Star": also the names of the template nodes.
    static const char* Name(RivalMark mark);
    // The flat tile primitive of the mark (a cylinder, triangle, box or star).
    static Engine::PrimitiveType Primitive(RivalMark mark);
    // The mark's outline for a flat picture: points in order around it within -0.5..0.5,
    // x to the right and y up the picture (the triangle and the star point up).
    static std::vector<Engine::Vector2> Outline(RivalMark mark);
};

}  // namespace Opponents
