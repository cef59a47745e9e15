#include "waves/RivalMarks.h"

#include "platform/render/Primitives.h"

namespace Opponents {

RivalMark RivalMarks::Of(int botIndex) {
    const int n = static_cast<int>(kAll.size());
    return kAll[static_cast<std::size_t>(botIndex < 0 ? 0 : botIndex % n)];
}

const char* RivalMarks::Name(RivalMark mark) {
    switch (mark) {
        case RivalMark::Circle:
            return "Circle";
        case RivalMark::Triangle:
            return "Triangle";
        case RivalMark::Square:
            return "Square";
        case RivalMark::Star:
            return "Star";
    }
    return "Circle";
}

Engine::PrimitiveType RivalMarks::Primitive(RivalMark mark) {
    switch (mark) {
        case RivalMark::Circle:
            return Engine::PrimitiveType::Cylinder;
        case RivalMark::Triangle:
            return Engine::PrimitiveType::Triangle;
        case RivalMark::Square:
            return Engine::PrimitiveType::Box;
        case RivalMark::Star:
            return Engine::PrimitiveType::Star;
    }
    return Engine::PrimitiveType::Cylinder;
}

std::vector<Engine::Vector2> RivalMarks::Outline(RivalMark mark) {
    // The tiles' outlines are (x, z) seen from above with +z ahead, which is up the picture.
    return Engine::PrimitiveOutline(Primitive(mark));
}

}  // namespace Opponents
