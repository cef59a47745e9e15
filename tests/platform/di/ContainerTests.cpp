#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/di/Factory.h"

namespace {

using Engine::Container;

std::vector<std::string>* g_journal = nullptr;

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Greeter : public IGreeter, public Engine::IInitializable, public Engine::ITickable, public Engine::IDisposable {
public:
    std::string Greet() const override { return "hi"; }
    void Initialize() override { g_journal->push_back("Greeter.Initialize"); }
    void Tick() override { g_journal->push_back("Greeter.Tick"); }
    void Dispose() override { g_journal->push_back("Greeter.Dispose"); }
};

class User : public Engine::IInitializable, public Engine::ITickable, public Engine::IDisposable {
public:
    void Construct(IGreeter& greeter, Greeter* same, std::string* missing) {
        greeting = greeter.Greet();
        sameInstance = same == &greeter;
        optionalMissing = missing == nullptr;
        g_journal->push_back("User.Construct");
    }
    void Initialize() override { g_journal->push_back("User.Initialize"); }
    void Tick() override { g_journal->push_back("User.Tick"); }
    void Dispose() override { g_journal->push_back("User.Dispose"); }
    std::string greeting;
    bool sameInstance = false;
    bool optionalMissing = false;
};

struct ContainerTest : ::testing::Test {
    void SetUp() override { g_journal = &journal; }
    void TearDown() override { g_journal = nullptr; }
    std::vector<std::string> journal;
};

TEST_F(ContainerTest, SharedInstanceUnderClassAndInterfacesWithHooksInRegistrationOrder) {
    Container c("app");
    c.Bind<Greeter>().As<IGreeter>();
    c.Bind<User>();
    c.Start();
    c.Tick();
    c.Dispose();
    EXPECT_EQ(journal, (std::vector<std::string>{"User.Construct", "Greeter.Initialize", "User.Initialize",
                                                 "Greeter.Tick", "User.Tick", "Greeter.Dispose", "User.Dispose"}));
    User& u = c.Resolve<User>();
    EXPECT_EQ(u.greeting, "hi");
    EXPECT_TRUE(u.sameInstance) << "one instance under its class and its interface";
    EXPECT_TRUE(u.optionalMissing);
    EXPECT_EQ(&c.Resolve<IGreeter>(), static_cast<IGreeter*>(&c.Resolve<Greeter>()));
}

TEST_F(ContainerTest, ChildScopeSeesParentAndTicksAfterIt) {
    Container app("app");
    app.Bind<Greeter>().As<IGreeter>();
    app.Start();
    {
        Container scene("scene", &app);
        scene.Bind<User>();
        scene.Start();
        EXPECT_EQ(scene.Resolve<User>().greeting, "hi");
        journal.clear();
        app.Tick();
        EXPECT_EQ(journal, (std::vector<std::string>{"Greeter.Tick", "User.Tick"}));
    }
    journal.clear();
    app.Tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"Greeter.Tick"})) << "a destroyed child scope is no longer ticked";
    EXPECT_FALSE(app.HasBinding<User>());
}

TEST_F(ContainerTest, UnboundDependencyIsAnErrorNamingTheClass) {
    Container c("app");
    c.Bind<User>();
    try {
        c.Start();
        FAIL() << "expected an error";
    } catch (const Engine::ContainerError& e) {
        EXPECT_NE(std::string(e.what()).find("IGreeter"), std::string::npos) << e.what();
    }
}

TEST_F(ContainerTest, FactoryMakesANewInjectedObjectEachCall) {
    Container c("app");
    c.Bind<Greeter>().As<IGreeter>();
    Engine::BindFactory<User>(c);
    c.Start();
    auto f = c.Resolve<Engine::Factory<User>>();
    auto a = f.Create();
    auto b = f.Create();
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->greeting, "hi");
    EXPECT_EQ(b->greeting, "hi");
}

}  // namespace
