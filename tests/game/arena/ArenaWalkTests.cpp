// The player's character walked round the real arena by its joystick: the fence and the
// houses never take a knife from the ring, while the map's deliberate hazards still do.

#include <cmath>
#include <functional>

#include "ArenaFixture.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/Transform.h"
#include "player/PlayerCharacterController.h"

namespace {

using namespace ArenaTesting;

// A finger held on the screen and moved each frame so that the joystick points the
// character along the direction the test asks for.
class Steering : public Engine::IInputSource {
public:
    std::function<Engine::Vector2()> Direction;  // world (x, z); zero lifts the finger
    const Player::PlayerCharacterController* Player = nullptr;

    void Poll(Engine::Input& input, double /*realTime*/) override {
        const Engine::Vector2 d = Direction ? Direction() : Engine::Vector2{};
        if (d.SqrMagnitude() < 1e-6F) {
            if (_down) input.TouchUp(_anchor);
            _down = false;
            return;
        }
        if (!_down) {
            input.TouchDown(_anchor);
            _down = true;
            return;
        }
        input.TouchMove(Player->FirstPressPos() + d.Normalized() * 80.0F);
    }

private:
    Engine::Vector2 _anchor{540.0F, 700.0F};
    bool _down = false;
};

float Flat(Engine::Vector3 a, Engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class WalkRig {
public:
    WalkRig(int knives, Engine::Vector3 start) {
        map = &rig.MakeMap();
        rig.Frames(2);
        Engine::GameObject& o = rig.runtime.Templates().Instantiate(
            "PlayerCharacter",
            {.position = start, .rotation = Engine::Quaternion::Identity(), .injector = &rig.runtime.AppScope()});
        player = o.GetComponent<Player::PlayerCharacterController>();
        rig.Frames(1);
        while (static_cast<int>(player->GetKnivesList().size()) < knives) player->AddKnife(Position());
        auto steering = std::make_unique<Steering>();
        steering->Player = player;
        steering->Direction = [this] { return _direction; };
        rig.runtime.SetInputSource(std::move(steering));
    }

    Engine::Vector3 Position() const { return player->transform().Position(); }
    int Knives() const { return static_cast<int>(player->GetKnivesList().size()); }

    // Walks along the walkable mesh's path to `to`, as near as the mesh allows; false when
    // the character got stuck on the way.
    bool WalkTo(Engine::Vector3 to, float within = 0.6F) {
        std::vector<Engine::Vector3> path;
        for (int frame = 0, stuck = 0; frame < 60 * 40; ++frame) {
            if (!rig.nav->CalculatePath(Position(), to, path) || path.size() < 2) break;
            if (Flat(Position(), path.back()) < within) break;
            const Engine::Vector3 next = Flat(Position(), path[1]) < 0.15F && path.size() > 2 ? path[2] : path[1];
            _direction = Engine::Vector2{next.x - Position().x, next.z - Position().z};
            const Engine::Vector3 before = Position();
            rig.Frames(1);
            stuck = Flat(before, Position()) < 0.005F ? stuck + 1 : 0;
            if (stuck > 30) return false;
        }
        _direction = {};
        return true;
    }

    ArenaRig rig;
    Arena::MapInitManager* map = nullptr;
    Player::PlayerCharacterController* player = nullptr;

private:
    Engine::Vector2 _direction;
};

// Points along the fence of one bank, a little inside it, from the river round to the river.
std::vector<Engine::Vector3> FenceRoute(float riverX, float fenceX, float south, float north) {
    std::vector<Engine::Vector3> route;
    auto along = [&route](Engine::Vector3 from, Engine::Vector3 to) {
        const int steps = static_cast<int>(std::ceil(Flat(from, to) / 1.5F));
        for (int i = 0; i < steps; ++i) route.push_back(from + (to - from) * (static_cast<float>(i) / steps));
    };
    along({riverX, 0, south}, {fenceX, 0, south});
    along({fenceX, 0, south}, {fenceX, 0, north});
    along({fenceX, 0, north}, {riverX, 0, north});
    route.push_back({riverX, 0, north});
    return route;
}

// Walks a fresh character with a full ring along one bank's fence, from `start`; returns the
// distance by which the walk passed each house of the map.
void WalkTheFence(WalkRig& walk, const std::vector<Engine::Vector3>& route, std::vector<float>& nearestHouse,
                  const std::vector<Engine::GameObject*>& houses) {
    for (const Engine::Vector3& p : route) {
        ASSERT_TRUE(walk.WalkTo(p)) << "stuck near " << p.x << ", " << p.z;
        for (std::size_t h = 0; h < houses.size(); ++h) {
            nearestHouse[h] = std::min(nearestHouse[h], Flat(walk.Position(), houses[h]->Transform().Position()));
        }
        ASSERT_EQ(walk.Knives(), 25) << "lost a knife on the way to " << p.x << ", " << p.z;
    }
}

TEST(ArenaWalk, RoundTheWholeFenceAndPastEveryHouseTheRingStaysWhole) {
    for (const std::uint64_t seed : {3U, 11U, 29U, 41U, 57U, 73U, 88U, 97U}) {
        SCOPED_TRACE(seed);
        std::vector<float> nearestHouse(4, 1e9F);
        for (const bool west : {true, false}) {
            SCOPED_TRACE(west ? "west bank" : "east bank");
            Engine::Random::Seed(seed);
            WalkRig walk(25, west ? Engine::Vector3{-5.2F, 0, -10.0F} : Engine::Vector3{10.5F, 0, -10.0F});
            const Placement placed = PlacedOf(*walk.map);
            std::vector<Engine::GameObject*> houses = placed.MainHouses;
            houses.insert(houses.end(), placed.OtherHouses.begin(), placed.OtherHouses.end());
            ASSERT_EQ(houses.size(), 4U);
            const float fence = west ? -8.6F : 14.1F;
            const float river = west ? -1.6F : 6.9F;
            // Out to the fence and along its south side to the river, then the whole loop back.
            std::vector<Engine::Vector3> route = {{fence, 0, -10.0F}, {fence, 0, -15.6F}, {river, 0, -15.6F}};
            const std::vector<Engine::Vector3> loop = FenceRoute(river, fence, -15.6F, 32.6F);
            route.insert(route.end(), loop.begin(), loop.end());
            WalkTheFence(walk, route, nearestHouse, houses);
        }
        for (float d : nearestHouse) EXPECT_LT(d, 3.2F) << "the walks pass right by every house";
    }
}

TEST(ArenaWalk, WalkingIntoARockStillCostsKnives) {
    Engine::Random::Seed(5);
    WalkRig walk(12, {-5.2F, 0, -10.0F});
    Engine::GameObject& rock = walk.rig.runtime.Templates().Instantiate(
        "ArenaRock", {.parent = walk.map->LevelObjects(), .position = Engine::Vector3{-2.6F, 0, -14.4F}});
    walk.rig.Frames(1);
    ASSERT_TRUE(walk.map->gameObject().GetComponent<Engine::NavMeshSurface>()->BuildNavMesh());
    const int before = walk.Knives();
    walk.WalkTo(rock.Transform().Position(), 0.0F);
    walk.rig.Frames(30);
    EXPECT_LT(walk.Knives(), before) << "the rock knocks knives off the player's ring";
}

}  // namespace
