#include <gtest/gtest.h>

#include <string>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "support/HeadlessRuntime.h"

namespace {

struct SceneService : Engine::IDisposable {
    void Dispose() override { ++*disposed; }
    int* disposed = nullptr;
};

struct SceneManagerTest : ::testing::Test {
    SceneManagerTest() {
        rt.runtime.Installers().Register("Counting", [this](Engine::Container& c) {
            auto s = std::make_shared<SceneService>();
            s->disposed = &disposed;
            c.BindInstance(s);
            ++installs;
        });
        Engine::SceneManager& sm = rt.runtime.Scenes();
        sm.AddSceneFromText("First", R"({"installers": ["Counting"], "objects": [{"name": "A"}, {"name": "B"}]})");
        sm.AddSceneFromText("Second", R"({"objects": [{"name": "C"}]})");
    }
    int installs = 0;
    int disposed = 0;
    TestSupport::HeadlessRuntime rt;
};

TEST_F(SceneManagerTest, LoadsCompleteInALaterFrameAndSingleReplacesEverything) {
    Engine::SceneManager& sm = rt.runtime.Scenes();
    sm.LoadSceneAsync("First", Engine::LoadSceneMode::Single);
    EXPECT_EQ(rt.World().Find("A"), nullptr) << "not before the next frame";
    rt.Frames(1);
    ASSERT_NE(rt.World().Find("A"), nullptr);
    const Engine::ObjectHandle a = rt.World().Find("A")->Handle();
    sm.LoadSceneAsync("Second", Engine::LoadSceneMode::Additive);
    rt.Frames(1);
    EXPECT_TRUE(a);
    EXPECT_EQ(sm.LoadedScenes().size(), 2U);
    sm.LoadSceneAsync(0, Engine::LoadSceneMode::Single);  // "First" by its index
    rt.Frames(1);
    EXPECT_FALSE(a) << "the old scene's objects were destroyed";
    EXPECT_EQ(disposed, 1) << "and its scope disposed";
    EXPECT_EQ(installs, 2) << "a reload builds a new scope";
    EXPECT_EQ(rt.World().Find("C"), nullptr);
    ASSERT_EQ(sm.LoadedScenes().size(), 1U);
    EXPECT_EQ(sm.LoadedScenes()[0]->Name, "First");
}

TEST_F(SceneManagerTest, AnUnknownSceneIsReportedAndNothingChanges) {
    Engine::SceneManager& sm = rt.runtime.Scenes();
    sm.LoadSceneAsync("First", Engine::LoadSceneMode::Single);
    rt.Frames(1);
    Engine::Log::BeginCapture();
    Engine::Log::SetQuiet(true);
    sm.LoadSceneAsync("Atlantis", Engine::LoadSceneMode::Single);
    rt.Frames(1);
    Engine::Log::SetQuiet(false);
    EXPECT_NE(Engine::Log::EndCapture().find("Atlantis"), std::string::npos);
    EXPECT_NE(rt.World().Find("A"), nullptr);
}

TEST_F(SceneManagerTest, MalformedSceneFilesNameTheFileAndField) {
    Engine::SceneManager& sm = rt.runtime.Scenes();
    EXPECT_THROW(sm.AddSceneFromText("Broken", R"({"objects": [{"name": 5}]})"), Engine::AssetError);
    try {
        sm.AddSceneFromText("Broken", R"({"installers": ["Nobody"]})");
        FAIL();
    } catch (const Engine::AssetError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("Broken.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("installers"), std::string::npos) << msg;
    }
}

}  // namespace
