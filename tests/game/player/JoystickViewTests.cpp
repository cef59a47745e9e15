#include <gtest/gtest.h>

#include "player/JoystickView.h"

namespace {

using Engine::Vector2;

// Every drawing keeps a circle around both its parts off the character, and moves only when
// it has to, keeping the knob where it is relative to the base.
TEST(JoystickViewTest, TheDrawingStaysClearOfTheCharacterAndMovesOnlyWhenItMust) {
    const Vector2 character{540, 900};
    constexpr float kCharacter = 120.0F;
    constexpr float kDraw = 100.0F;
    struct Case {
        Vector2 anchor, finger;
        bool moves;
    };
    for (const Case& c : std::vector<Case>{{{200, 300}, {240, 330}, false},
                                           {{540, 900}, {580, 900}, true},
                                           {{540, 900}, {540, 900}, true},
                                           {{700, 900}, {760, 900}, true},
                                           {{540, 700}, {540, 680}, true},
                                           {{540, 560}, {540, 540}, false}}) {
        const Player::JoystickPlacement p = Player::PlaceJoystick(c.anchor, c.finger, kDraw, character, kCharacter);
        const Vector2 middle = (p.base + p.knob) * 0.5F;
        const float reach = Vector2::Distance(p.base, p.knob) * 0.5F + kDraw + kCharacter;
        EXPECT_GE(Vector2::Distance(middle, character), reach - 0.01F) << c.anchor.x << "," << c.anchor.y;
        EXPECT_EQ(p.base != c.anchor, c.moves) << c.anchor.x << "," << c.anchor.y;
        const Vector2 offset = p.knob - p.base;
        const Vector2 was = c.finger - c.anchor;
        EXPECT_NEAR(offset.x, was.x, 1e-3F);
        EXPECT_NEAR(offset.y, was.y, 1e-3F);
    }
}

}  // namespace
