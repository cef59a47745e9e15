#include <string>

#include "PhysicsFixture.h"
#include "platform/base/Errors.h"
#include "platform/templates/FieldReader.h"

namespace {

using namespace PhysicsTesting;

struct QueryTest : PhysicsFixture {
    QueryTest() {
        GameObject& lying = StaticBox("Lying", {2, 0.05F, 0}, {0.5F, 0.1F, 0.1F});
        lying.SetLayer(15);
        StaticBox("Wall", {0, 1, 5}, {4, 2, 1});
        StaticBox("River", {-3, 0, 0}, {1, 1, 1}, true);
        GameObject& ball = Object("Ball", {0, 1, -3});
        Sphere(ball, 0.5F, false);
        rt.Frames(2);  // the first frame has no game time, so no step
    }
    std::vector<Engine::Collider*> found;
};

TEST_F(QueryTest, OverlapSphereFindsCollidersOnTheGivenLayersWithinReach) {
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1.7F, found), 0);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1.8F, found), 1) << "the lying box's near end is 1.75 m away";
    EXPECT_EQ(&found[0]->gameObject(), World().Find("Lying"));
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1.8F, found, Engine::LayerMask::Only(0)), 0);
    EXPECT_EQ(physics.OverlapSphere({-2, 0, 0}, 0.6F, found), 1);
    EXPECT_EQ(physics.OverlapSphere({-2, 0, 0}, 0.6F, found, Engine::LayerMask::All(), Engine::TriggerQuery::Ignore),
              0);
}

TEST_F(QueryTest, NearestReturnsTheClosestSurfaceAndItsDistance) {
    float d = 0.0F;
    Engine::Collider* near =
        physics.Nearest({0, 1, 0}, 10.0F, Engine::LayerMask::All(), Engine::TriggerQuery::Ignore, &d);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(&near->gameObject(), World().Find("Lying"));
    EXPECT_NEAR(d, std::sqrt(1.75F * 1.75F + 0.9F * 0.9F), 0.01F);
    EXPECT_EQ(physics.Nearest({0, 1, 0}, 10.0F, Engine::LayerMask::Only(0), Engine::TriggerQuery::Ignore, &d),
              World().Find("Ball")->GetComponent<Engine::Collider>());
    EXPECT_NEAR(d, 2.5F, 0.01F);
    EXPECT_EQ(physics.Nearest({0, 1, 0}, 1.0F, Engine::LayerMask::All()), nullptr);
}

TEST_F(QueryTest, RaycastHitsTheFirstSolidSurface) {
    Engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 1, 0}, {0, 0, 1}, 20.0F, hit));
    EXPECT_EQ(&hit.HitCollider->gameObject(), World().Find("Wall"));
    EXPECT_NEAR(hit.Distance, 4.5F, 0.01F);
    EXPECT_NEAR(hit.Normal.z, -1.0F, 1e-3F);
    EXPECT_FALSE(physics.Raycast({0, 1, 0}, {0, 0, 1}, 4.0F, hit)) << "out of reach";
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {-1, 0, 0}, 10.0F, hit)) << "triggers are ignored unless asked for";
    ASSERT_TRUE(
        physics.Raycast({0, 0, 0}, {-1, 0, 0}, 10.0F, hit, Engine::LayerMask::All(), Engine::TriggerQuery::Collide));
    EXPECT_NEAR(hit.Distance, 2.5F, 0.01F);
    EXPECT_FALSE(physics.Raycast({0, 1, 0}, {0, 0, 1}, 20.0F, hit, Engine::LayerMask::Only(15)));
}

Engine::PhysicsSettings Parse(const std::string& json) {
    const Engine::JsonDocument doc = Engine::ParseJsonText(json, "Physics.json");
    return Engine::PhysicsSettings::Read(doc.Reader("Physics.json"));
}

TEST(PhysicsSettingsTest, ReadsLayerNamesGravityAndIgnoredPairs) {
    const auto s = Parse(R"({"gravity": [0, -20, 0], "layers": {"15": "Pickable", "16": "Pickup"},
                             "ignore": {"Pickable": ["Default", "17"], "16": ["16"]}})");
    EXPECT_EQ(s.Gravity, (Vector3{0, -20, 0}));
    EXPECT_EQ(s.NameToLayer("Pickable"), 15);
    EXPECT_EQ(s.LayerName(16), "Pickup");
    EXPECT_EQ(s.LayerName(0), "Default");
    EXPECT_FALSE(s.Collides(15, 0));
    EXPECT_FALSE(s.Collides(0, 15)) << "the matrix is symmetric";
    EXPECT_FALSE(s.Collides(17, 15));
    EXPECT_FALSE(s.Collides(16, 16));
    EXPECT_TRUE(s.Collides(15, 16));
    EXPECT_EQ(s.MaskOf({"Pickable", "Default"}).Bits, (1U << 15U) | 1U);
    EXPECT_THROW((void)s.MaskOf({"Nope"}), Engine::ArgumentError);
}

struct BadSettings {
    const char* name;
    const char* json;
    const char* mustMention;
};
void PrintTo(const BadSettings& c, std::ostream* os) { *os << c.name; }

class BadSettingsTest : public ::testing::TestWithParam<BadSettings> {};

TEST_P(BadSettingsTest, FailsNamingTheFileAndField) {
    try {
        (void)Parse(GetParam().json);
        FAIL() << "expected an error for " << GetParam().json;
    } catch (const Engine::AssetError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("Physics.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().mustMention), std::string::npos) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingsTest,
    ::testing::Values(BadSettings{"LayerPastTheLast", R"({"layers": {"32": "Far"}})", "field '32'"},
                      BadSettings{"LayerNotANumber", R"({"layers": {"x": "Far"}})", "field 'x'"},
                      BadSettings{"LayerNameNotAString", R"({"layers": {"3": 3}})", "field '3'"},
                      BadSettings{"IgnoreFromAnUnknownLayer", R"({"ignore": {"Nowhere": ["Default"]}})", "Nowhere"},
                      BadSettings{"IgnoreToAnUnknownLayer", R"({"ignore": {"Default": ["Nowhere"]}})", "Nowhere"},
                      BadSettings{"GravityNotAVector", R"({"gravity": "down"})", "field 'gravity'"},
                      BadSettings{"UnknownField", R"({"gravty": [0, -9.8, 0]})", "field 'gravty'"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PhysicsSettingsTest, TheProjectSettingsFileLoads) {
    const auto s = Engine::PhysicsSettings::Load(std::string(TAMBERLOK_ASSETS) + "/settings/Physics.json");
    EXPECT_EQ(s.NameToLayer("Default"), 0);
    EXPECT_EQ(s.NameToLayer("PickableKnife"), 15);
}

}  // namespace
