// Behaviour-tree ticking for a match's worth of characters: 45 instances of a bot-sized
// tree (reactive priorities on blackboard variables, timed and repeated branches, running
// actions that steer a position), the game flipping a few variables as it goes. Reports
// the cost of one tree tick; the instances also run as components through whole frames.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/bt/BehaviourTree.h"
#include "platform/bt/BehaviourTreeLibrary.h"
#include "platform/bt/BtTreeInstance.h"
#include "platform/bt/BtTreeParser.h"
#include "platform/engine/Runtime.h"
#include "platform/install/InstallModules.h"
#include "platform/scene/GameObject.h"

namespace {

constexpr int kTrees = 45;

constexpr const char* kTree = R"(<root BTCPP_format="4" main_tree_to_execute="Bot">
  <BehaviorTree ID="Bot">
    <ReactiveFallback>
      <ReactiveSequence name="flee">
        <CheckBool key="{IsLessPowerfull}"/>
        <CompareFloat key="{PlayerKnivesPercent}" op="&gt;" value="40"/>
        <Timeout msec="3000"><MoveTo goal="{Corner}" speed="{CurrentSpeed}" position="{Position}"/></Timeout>
      </ReactiveSequence>
      <ReactiveSequence name="hunt">
        <CheckBool key="{AttackPlayer}"/>
        <Inverter><CheckBool key="{IsLessPowerfull}"/></Inverter>
        <Sequence>
          <Pick goal="{Target}" seed="7"/>
          <Timeout msec="2000"><MoveTo goal="{Target}" speed="{CurrentSpeed}" position="{Position}"/></Timeout>
        </Sequence>
      </ReactiveSequence>
      <Sequence name="gather">
        <Fallback>
          <CheckBool key="{IsMostPowerful}"/>
          <ForceSuccess><Pick goal="{Knife}" seed="3"/></ForceSuccess>
        </Fallback>
        <Parallel success_count="1">
          <MoveTo goal="{Knife}" speed="{CurrentSpeed}" position="{Position}"/>
          <Repeat num_cycles="-1"><Sequence><Sleep msec="250"/><SetFloat key="{Looked}" value="1"/></Sequence></Repeat>
        </Parallel>
        <Delay delay_msec="100"><SetBool key="{Rested}" value="true"/></Delay>
      </Sequence>
    </ReactiveFallback>
  </BehaviorTree>
</root>)";

// Walks `position` toward `goal` at `speed` and succeeds on arrival.
class MoveTo : public Engine::BtAction {
public:
    static std::vector<Engine::PortDecl> Ports() {
        using P = Engine::PortDecl;
        return {P::In("goal", Engine::PortType::Vector3), P::In("speed", Engine::PortType::Float),
                P::Var("position", Engine::PortType::Vector3)};
    }
    void Setup(const Engine::BtPortReader& p, const Engine::BtContext&) override {
        _goal = p.Vector3("goal");
        _speed = p.Float("speed");
        _position = p.Vector3Variable("position");
    }
    Engine::NodeStatus Tick(Engine::BtContext& c) override {
        Engine::Blackboard& v = c.Variables();
        const Engine::Vector3 pos = _position.Get(v);
        const Engine::Vector3 to = _goal.Get(v) - pos;
        const float step = _speed.Get(v) * c.DeltaTime();
        if (to.Magnitude() <= step) {
            _position.Set(v, _goal.Get(v));
            return Engine::NodeStatus::Success;
        }
        _position.Set(v, pos + to.Normalized() * step);
        return Engine::NodeStatus::Running;
    }

private:
    Engine::InputPort<Engine::Vector3> _goal;
    Engine::InputPort<float> _speed;
    Engine::VariablePort<Engine::Vector3> _position;
};

// Chooses a point of the arena from a small generator of its own.
class Pick : public Engine::BtAction {
public:
    static std::vector<Engine::PortDecl> Ports() {
        using P = Engine::PortDecl;
        return {P::Var("goal", Engine::PortType::Vector3), P::In("seed", Engine::PortType::Int)};
    }
    void Setup(const Engine::BtPortReader& p, const Engine::BtContext&) override {
        _goal = p.Vector3Variable("goal");
        _state = static_cast<unsigned>(p.Int("seed").Literal()) * 2654435761U + 1U;
    }
    Engine::NodeStatus Tick(Engine::BtContext& c) override {
        _state = _state * 1664525U + 1013904223U;
        const float x = static_cast<float>(_state >> 8U & 0xFFU) / 16.0F - 8.0F;
        const float z = static_cast<float>(_state >> 16U & 0xFFU) / 16.0F - 8.0F;
        _goal.Set(c.Variables(), {x, 0.0F, z});
        return Engine::NodeStatus::Success;
    }

private:
    Engine::VariablePort<Engine::Vector3> _goal;
    unsigned _state = 1;
};

void RegisterActions(Engine::BtNodeRegistry& registry) {
    registry.Register<MoveTo>("MoveTo");
    registry.Register<Pick>("Pick");
}

// What the game does between frames: a few variables change now and then.
struct Feeder {
    Engine::BlackboardKey attack, less, most, percent, speed;
    explicit Feeder(const Engine::Blackboard& b)
        : attack(b.Find("AttackPlayer")),
          less(b.Find("IsLessPowerfull")),
          most(b.Find("IsMostPowerful")),
          percent(b.Find("PlayerKnivesPercent")),
          speed(b.Find("CurrentSpeed")) {}
    // The starting values a bot's template gives.
    static void Start(Engine::Blackboard& b) {
        b.Set(b.Find("CurrentSpeed"), 1.6F);
        b.Set(b.Find("AttackPlayer"), false);
        b.Set(b.Find("IsMostPowerful"), false);
        b.Set(b.Find("IsLessPowerfull"), false);
        b.Set(b.Find("PlayerKnivesPercent"), 0.0F);
        for (const char* v : {"Corner", "Target", "Knife", "Position"}) b.Set(b.Find(v), Engine::Vector3{});
    }
    void Feed(Engine::Blackboard& b, int frame, int index) const {
        const int f = frame + index * 17;
        if (f % 240 == 0) b.Set(attack, !b.GetBool(attack));
        if (f % 150 == 0) b.Set(less, !b.GetBool(less));
        if (f % 90 == 0) b.Set(most, !b.GetBool(most));
        if (f % 30 == 0) b.Set(percent, static_cast<float>(f % 100));
        if (f % 180 == 0) b.Set(speed, b.GetFloat(speed) > 2.0F ? 1.6F : 2.5F);
    }
};

void TickFortyFiveTrees(benchmark::State& state) {
    Engine::BtNodeRegistry registry;
    RegisterActions(registry);
    auto tree = Engine::BtTreeParser(registry).ParseText(kTree, "bench.xml");
    std::vector<std::unique_ptr<Engine::BtTreeInstance>> trees;
    trees.reserve(kTrees);
    for (int i = 0; i < kTrees; ++i) {
        trees.push_back(std::make_unique<Engine::BtTreeInstance>(tree, nullptr));
        Feeder::Start(trees.back()->Variables());
    }
    const Feeder feeder(trees[0]->Variables());
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTrees; ++i) {
            feeder.Feed(trees[i]->Variables(), frame, i);
            benchmark::DoNotOptimize(trees[i]->Tick(1.0F / 60.0F));
        }
        ++frame;
    }
    state.counters["nodes"] = static_cast<double>(tree->Nodes().size());
    state.counters["per_tree_tick"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTrees,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TickFortyFiveTrees);
// A fixed number of frames, for instruction counts under callgrind.
BENCHMARK(TickFortyFiveTrees)->Iterations(600);

// The same trees as components of 45 objects, ticked by whole headless frames.
void FrameWithFortyFiveTreeComponents(benchmark::State& state) {
    Engine::Runtime rt({}, std::make_unique<Engine::VirtualClock>());
    Engine::BehaviourTreeLibrary& library = *Engine::InstallModules(rt, {.BehaviourTrees = true}).BehaviourTrees;
    RegisterActions(library.Nodes());
    library.AddFromText("Bot.xml", kTree);
    std::vector<Engine::BehaviourTree*> bots;
    bots.reserve(kTrees);
    for (int i = 0; i < kTrees; ++i) {
        auto& bt = rt.GetWorld().CreateObject("Bot").AddComponent<Engine::BehaviourTree>();
        bt.UseTree("Bot.xml");
        Feeder::Start(bt.Variables());
        bots.push_back(&bt);
    }
    const Feeder feeder(bots[0]->Variables());
    rt.Frame();
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTrees; ++i) feeder.Feed(bots[i]->Variables(), frame, i);
        rt.Frame();
        ++frame;
    }
}
BENCHMARK(FrameWithFortyFiveTreeComponents);

}  // namespace

BENCHMARK_MAIN();
