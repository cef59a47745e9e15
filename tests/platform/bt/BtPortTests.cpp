#include <gtest/gtest.h>

#include <string>

#include "BtTestSupport.h"
#include "platform/base/Errors.h"

namespace {

using Engine::NodeStatus;
using Engine::PortDecl;
using Engine::PortType;
using Engine::Vector3;

// Reads a port of every type and writes what it read to its variable ports.
class Probe : public Engine::BtAction {
public:
    static std::vector<PortDecl> Ports() {
        return {PortDecl::In("speed", PortType::Float),          PortDecl::In("count", PortType::Int, "2"),
                PortDecl::In("loud", PortType::Bool, "false"),   PortDecl::In("goal", PortType::Vector3, "0;0;0"),
                PortDecl::In("label", PortType::String, "none"), PortDecl::Var("product", PortType::Float, false),
                PortDecl::Var("heard", PortType::Bool, false),   PortDecl::Var("where", PortType::Vector3, false)};
    }
    void Setup(const Engine::BtPortReader& p, const Engine::BtContext&) override {
        _speed = p.Float("speed");
        _count = p.Int("count");
        _loud = p.Bool("loud");
        _goal = p.Vector3("goal");
        _label = p.String("label");
        _product = p.FloatVariable("product");
        _heard = p.BoolVariable("heard");
        _where = p.Vector3Variable("where");
    }
    NodeStatus Tick(Engine::BtContext& c) override {
        Engine::Blackboard& v = c.Variables();
        _product.Set(v, _speed.Get(v) * static_cast<float>(_count.Get(v)));
        _heard.Set(v, _loud.Get(v));
        _where.Set(v, _goal.Get(v));
        return _label == "fail" ? NodeStatus::Failure : NodeStatus::Success;
    }

private:
    Engine::InputPort<float> _speed;
    Engine::InputPort<int> _count;
    Engine::InputPort<bool> _loud;
    Engine::InputPort<Vector3> _goal;
    std::string _label;
    Engine::VariablePort<float> _product;
    Engine::VariablePort<bool> _heard;
    Engine::VariablePort<Vector3> _where;
};

struct PortCase {
    const char* name;
    const char* attributes;
    float product;
    bool heard;
    Vector3 where;
    NodeStatus result;
};

std::ostream& operator<<(std::ostream& os, const PortCase& c) { return os << c.name; }

class BtPorts : public ::testing::TestWithParam<PortCase> {};

TEST_P(BtPorts, ResolveToLiteralsDefaultsOrVariables) {
    const PortCase& c = GetParam();
    Engine::BtNodeRegistry registry;
    registry.Register<Probe>("Probe");
    const std::string body = std::string(
                                 "<Sequence><SetFloat key=\"{S}\" value=\"1.25\"/><SetFloat key=\"{N}\" value=\"2.6\"/>"
                                 "<SetBool key=\"{B}\" value=\"true\"/><Probe ") +
                             c.attributes + " product=\"{P}\" heard=\"{H}\" where=\"{W}\"/></Sequence>";
    Engine::BtTreeInstance instance(Engine::BtTreeParser(registry).ParseText(BtTest::TreeFile(body), "p.xml"), nullptr);
    EXPECT_EQ(instance.Tick(0.1F), c.result);
    const Engine::Blackboard& v = instance.Variables();
    EXPECT_FLOAT_EQ(v.GetFloat(v.Find("P")), c.product);
    EXPECT_EQ(v.GetBool(v.Find("H")), c.heard);
    EXPECT_EQ(v.GetVector3(v.Find("W")), c.where);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, BtPorts,
    ::testing::Values(
        PortCase{"Literals",
                 R"(speed="1.5" count="3" loud="true" goal="1;2;3" label="x")",
                 4.5F,
                 true,
                 {1, 2, 3},
                 NodeStatus::Success},
        PortCase{"Defaults", R"(speed="2")", 4.0F, false, {0, 0, 0}, NodeStatus::Success},
        PortCase{"Variables", R"(speed="{S}" count="{N}" loud="{B}")", 3.75F, true, {0, 0, 0}, NodeStatus::Success},
        PortCase{"SpacesAndCommas",
                 R"(speed=" -0.5 " goal="4, 5.5, -6" loud="1" label="fail")",
                 -1.0F,
                 true,
                 {4, 5.5F, -6},
                 NodeStatus::Failure}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BtPorts, UnboundVariablePortsReadZeroAndWriteNowhere) {
    Engine::BtNodeRegistry registry;
    registry.Register<Probe>("Probe");
    auto tree = Engine::BtTreeParser(registry).ParseText(BtTest::TreeFile(R"(<Probe speed="2"/>)"), "p.xml");
    Engine::BtTreeInstance instance(tree, nullptr);
    EXPECT_EQ(instance.Tick(0.1F), NodeStatus::Success);
    EXPECT_EQ(instance.Variables().Size(), 0U) << "nothing was declared, nothing written";
    const Engine::VariablePort<float> unbound;
    EXPECT_FLOAT_EQ(unbound.Get(instance.Variables()), 0.0F);
}

// Mistakes in an action's code, not in the file.
class Misreader : public Engine::BtAction {
public:
    explicit Misreader(int mistake) : _mistake(mistake) {}
    void Setup(const Engine::BtPortReader& p, const Engine::BtContext& c) override {
        if (_mistake == 0) (void)p.Float("undeclared");
        if (_mistake == 1) (void)p.Int("speed");
        if (_mistake == 2) (void)c.Owner();
    }
    NodeStatus Tick(Engine::BtContext&) override { return _mistake == 3 ? NodeStatus::Idle : NodeStatus::Success; }

private:
    int _mistake;
};

TEST(BtPorts, MisusesByActionCodeAreAssertionsNamingTheNode) {
    const char* expected[] = {"m.xml:3: Misread reads port 'undeclared' that it did not declare",
                              "m.xml:3: Misread reads port 'speed' as another type than it declared",
                              "this behaviour tree runs without an owner object",
                              "m.xml:3: action Misread answered IDLE"};
    for (int mistake = 0; mistake < 4; ++mistake) {
        Engine::BtNodeRegistry registry;
        registry.Register("Misread", {PortDecl::In("speed", PortType::Float, "1")},
                          [mistake] { return std::make_unique<Misreader>(mistake); });
        auto tree = Engine::BtTreeParser(registry).ParseText(BtTest::TreeFile("<Misread/>"), "m.xml");
        try {
            Engine::BtTreeInstance instance(tree, nullptr);
            instance.Tick(0.1F);
            ADD_FAILURE() << "mistake " << mistake << " passed";
        } catch (const Engine::AssertionError& e) {
            EXPECT_EQ(std::string(e.what()), expected[mistake]);
        }
    }
}

TEST(BtPorts, SimpleActionsSeeTheirOwnerAndTheClock) {
    Engine::BtNodeRegistry registry;
    double seen = -1.0;
    registry.RegisterSimple("Clock", [&seen](Engine::BtContext& c) {
        seen = c.Time();
        return c.OwnerOrNull() == nullptr ? NodeStatus::Failure : NodeStatus::Success;
    });
    Engine::BtTreeInstance instance(Engine::BtTreeParser(registry).ParseText(BtTest::TreeFile("<Clock/>"), "c.xml"),
                                    nullptr);
    instance.Tick(0.25F);
    EXPECT_EQ(instance.Tick(0.5F), NodeStatus::Failure);
    EXPECT_DOUBLE_EQ(seen, 0.75);
}

}  // namespace
