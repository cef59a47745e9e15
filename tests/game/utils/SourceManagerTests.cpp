#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Image.h"
#include "platform/web/WebClient.h"
#include "utils/LoadDataContext.h"
#include "utils/PlatformPatch.h"
#include "utils/SourceManager.h"

namespace {

namespace fs = std::filesystem;
using Utils::LoadDataContext;
using Utils::LoadDataStatus;

// The loader with the web layer on a headless runtime; its asset folder holds a picture,
// a text file and nothing else.
class LoaderRig {
public:
    LoaderRig() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "data.txt") << "some data";
        std::ofstream(folder / "notes.json") << "{}";
        Engine::Image picture(2, 3);
        std::string error;
        picture.SavePng((folder / "icon.png").string(), error);
        Engine::RuntimeOptions o;
        o.assetsDir = folder.string();
        runtime = std::make_unique<Engine::Runtime>(o, std::make_unique<Engine::VirtualClock>());
        Engine::InstallWeb(*runtime, Engine::WebSettings{});
        runtime->AppScope().Bind<Utils::SourceManager>().As<Utils::ISourceManager>();
        runtime->StartApplication();
        loader = &runtime->AppScope().Resolve<Utils::SourceManager>();
        Engine::Log::SetQuiet(true);
    }
    ~LoaderRig() {
        Engine::Log::SetQuiet(false);
        runtime.reset();
        fs::remove_all(folder);
    }
    LoaderRig(const LoaderRig&) = delete;
    LoaderRig& operator=(const LoaderRig&) = delete;

    std::shared_ptr<LoadDataContext> Queue(std::shared_ptr<Utils::LoadTaskBase> task, const std::string& name) {
        auto c = std::make_shared<LoadDataContext>(std::move(task), [this, name](LoadDataContext& ctx) {
            calls.push_back(name + (ctx.Status == LoadDataStatus::Done ? ":done" : ":failed"));
        });
        loader->AddTask(c);
        return c;
    }
    std::string File(const std::string& name) const { return "file://" + (folder / name).string(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame();
    }

    fs::path folder = fs::temp_directory_path() / ("tamberlok_loader_" + std::to_string(getpid()));
    std::unique_ptr<Engine::Runtime> runtime;
    Utils::SourceManager* loader = nullptr;
    std::vector<std::string> calls;
};

// A job that records when it starts and finishes at once, as often as it is told.
class CountingTask : public Utils::LoadTaskBase {
public:
    CountingTask(std::vector<std::string>& log, std::string name, int reports)
        : _log(log), _name(std::move(name)), _reports(reports) {}

protected:
    void OnRan() override {
        _log.push_back(_name + ":ran");
        for (int i = 0; i < _reports; ++i) Finish();
    }

private:
    std::vector<std::string>& _log;
    std::string _name;
    int _reports;
};

TEST(SourceManager, RunsOneJobAtATimeInQueueOrderAndAFailureLetsTheNextRun) {
    LoaderRig rig;
    rig.Queue(std::make_shared<Utils::LoadTask>(rig.File("data.txt")), "first");
    rig.Queue(std::make_shared<Utils::LoadTask>(rig.File("missing.txt")), "second");
    auto third = rig.Queue(std::make_shared<Utils::LoadTask>(rig.File("data.txt")), "third");
    EXPECT_EQ(rig.loader->QueuedCount(), 3u) << "the first runs, the others wait";
    EXPECT_TRUE(rig.calls.empty()) << "completions come in a later frame";
    rig.Frames(10);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"first:done", "second:failed", "third:done"}));
    EXPECT_EQ(rig.loader->QueuedCount(), 0u);
    auto data = std::dynamic_pointer_cast<Utils::LoadDataResponce>(third->Result);
    ASSERT_TRUE(data && data->Responce);
    EXPECT_EQ(data->Responce->Text(), "some data");
}

TEST(SourceManager, AJobStartsInsideAddTaskWhenNoneIsQueuedAndItsHandlerRunsOnce) {
    LoaderRig rig;
    std::vector<std::string>& log = rig.calls;
    rig.Queue(std::make_shared<CountingTask>(log, "twice", 2), "handler");
    EXPECT_EQ(log, (std::vector<std::string>{"twice:ran", "handler:done"}))
        << "started inside AddTask; the second report calls nothing";
    rig.Queue(std::make_shared<Utils::LoadTask>(rig.File("data.txt")), "web");
    rig.Queue(std::make_shared<CountingTask>(log, "next", 1), "next");
    EXPECT_EQ(log.size(), 2u) << "the next waits for the running job";
    rig.Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"twice:ran", "handler:done", "web:done", "next:ran", "next:done"}));
}

TEST(SourceManager, QuitDropsThreeQueuedJobsWithoutCallingThem) {
    LoaderRig rig;
    std::vector<std::shared_ptr<LoadDataContext>> queued;
    for (const char* name : {"a", "b", "c"}) {
        queued.push_back(rig.Queue(std::make_shared<Utils::LoadTask>(rig.File("data.txt")), name));
    }
    rig.runtime->Input().Quit();
    rig.Frames(10);
    EXPECT_TRUE(rig.calls.empty());
    EXPECT_EQ(rig.loader->QueuedCount(), 0u);
    for (const auto& c : queued) {
        EXPECT_TRUE(c->OnFinishedHandler.Empty());
        EXPECT_EQ(c->Task, nullptr);
    }
}

TEST(SourceManager, PicturesLoadFromTheBuiltInResources) {
    LoaderRig rig;
    auto icon = rig.Queue(std::make_shared<Utils::LoadSecureImageTask>("icon.png"), "icon");
    auto notes = rig.Queue(std::make_shared<Utils::LoadSecureImageTask>("notes.json"), "notes");
    auto none = rig.Queue(std::make_shared<Utils::LoadSecureImageTask>("none.png"), "none");
    rig.Frames(10);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"icon:done", "notes:done", "none:failed"}));
    auto picture = std::dynamic_pointer_cast<Utils::LoadSpriteResponce>(icon->Result);
    ASSERT_TRUE(picture && picture->Responce);
    EXPECT_EQ(picture->Responce->Width(), 2);
    EXPECT_EQ(picture->Responce->Height(), 3);
    auto empty = std::dynamic_pointer_cast<Utils::LoadSpriteResponce>(notes->Result);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Responce, nullptr) << "not a picture: success with an empty picture";
    ASSERT_TRUE(none->Task && none->Task->Error);
    EXPECT_STREQ(none->Task->Error->what(), "Load image Error");
}

TEST(PlatformPatch, LocalAddressesOfThePackagedData) {
    EXPECT_EQ(Utils::PlatformPatch::GetPlatformPatch("levels\\one.json", "/data", false),
              "file:///data/StreamingAssets/levels/one.json");
    EXPECT_EQ(Utils::PlatformPatch::GetPlatformPatch("levels\\one.json", "/app", true),
              "jar:file:///app!/assets/levels/one.json");
    EXPECT_FALSE(Utils::PlatformPatch::checkMobilePlatform());
}

}  // namespace
