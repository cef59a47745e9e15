#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "ProfileTestDir.h"
#include "ProfileVariants.h"
#include "platform/base/Log.h"
#include "platform/sdk/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "profile/ProfilerManager.h"

extern char** environ;

namespace {

using Profile::ProfilerManager;
using Profile::UserData;

constexpr const char* kFreshText =
    R"({"Coins":0,"Xp":0,"Level":1,"SelectedSkin":0,"NumOfPlays":0,"NickName":"Player",)"
    R"("Settings":{"Vibration":true,"Music":true,"SFX":true},"LevelScore":[{"ID":1,"Available":true,"Count":0}],)"
    R"("SkinsList":[{"ID":0,"Available":true,"Count":0}]})";

// Runs the saver in another process and returns what it printed, or nothing when it failed.
std::optional<std::string> RunSaver(const std::string& mode, const ProfileTesting::TempDataDir& dir) {
    const std::string command = "TAMBERLOK_HAPTICS=1 '" + std::string(TAMBERLOK_PROFILE_SAVER) + "' " + mode + " '" +
                                dir.path.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    return pclose(pipe) == 0 ? std::optional<std::string>(out) : std::nullopt;
}

// A saver in loop mode, with its first line of output readable.
struct LoopingSaver {
    explicit LoopingSaver(const ProfileTesting::TempDataDir& dir) {
        const std::string path = TAMBERLOK_PROFILE_SAVER;
        const std::string folder = dir.path.string();
        char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("loop"), const_cast<char*>(folder.c_str()),
                        nullptr};
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        output = fds[0];
    }
    ~LoopingSaver() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output >= 0) close(output);
    }
    LoopingSaver(const LoopingSaver&) = delete;
    LoopingSaver& operator=(const LoopingSaver&) = delete;
    // Waits (up to 10 s) for the line saying the first save is done; returns its number.
    int WaitForFirstSave() const {
        std::string line;
        pollfd p{output, POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) == 1 && read(output, &c, 1) == 1 && c != '\n') line.push_back(c);
        return line.rfind("saved ", 0) == 0 ? std::stoi(line.substr(6)) : -1;
    }
    // Kills it; true when it was still running.
    bool Kill() {
        int status = 0;
        const bool killed = kill(pid, SIGKILL) == 0 && waitpid(pid, &status, 0) == pid && WIFSIGNALED(status);
        pid = 0;
        return killed;
    }
    pid_t pid = 0;
    int output = -1;
};

struct ProfileProcessTest : ::testing::Test {
    ProfileProcessTest() {
        Engine::Haptics::SetOverride(true);
        Engine::Log::SetQuiet(true);
    }
    ~ProfileProcessTest() override {
        Engine::Log::SetQuiet(false);
        Engine::Haptics::SetOverride(std::nullopt);
    }
    struct Loaded {
        UserData data;
        int currentLevel;
        bool setAside;
    };
    Loaded Load() const {
        auto store = Engine::KeyValueStore::Open(dir.Store());
        ProfilerManager manager;
        manager.Construct(*store);
        manager.Initialize();
        return {manager.UserData(), manager.CurrentLevel(), !store->SetAsidePath().empty()};
    }

    ProfileTesting::TempDataDir dir;
};

TEST_F(ProfileProcessTest, AFreshProfileSavedByOneProcessIsTheExactTextAndReadsTheSameInAnother) {
    ASSERT_TRUE(RunSaver("save-fresh", dir).has_value());
    {
        auto store = Engine::KeyValueStore::Open(dir.Store());
        EXPECT_EQ(store->GetString("_tamberlok_.UserData"), std::string(kFreshText));
        EXPECT_EQ(store->GetInt("_tamberlok_.CurrentLevel"), 1);
    }
    UserData u = ProfileTesting::Variant(57);
    u.SkinsList = {{4, true, 0}, {0, true, 0}, {9, true, 0}, {2, true, 0}};
    {
        auto store = Engine::KeyValueStore::Open(dir.Store());
        ProfilerManager manager;
        manager.Construct(*store);
        manager.Initialize();
        manager.SetUserData(u);
        manager.SetCurrentLevel(6);
        ASSERT_TRUE(manager.Save());
    }
    const auto printed = RunSaver("print", dir);
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(*printed, ToJson(u).Dump() + "\n6\n") << "every field, the skins in their order";
}

TEST_F(ProfileProcessTest, KillingASavingProcessAtAnyMomentLeavesAWholeSavedProfile) {
    ASSERT_TRUE(RunSaver("save-fresh", dir).has_value());
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int previous = 0;
    int runs = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    for (; runs < 60 && std::chrono::steady_clock::now() < until; ++runs) {
        LoopingSaver saver(dir);
        ASSERT_GT(saver.pid, 0);
        const int firstSaved = saver.WaitForFirstSave();
        ASSERT_EQ(firstSaved, previous + 1) << "run " << runs << ": each run goes on from the last stored profile";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ASSERT_TRUE(saver.Kill()) << "run " << runs << ": the saver must still have been saving when killed";

        const Loaded loaded = Load();
        ASSERT_FALSE(loaded.setAside) << "run " << runs << ": the store was damaged";
        const int n = loaded.data.Coins;
        ASSERT_GE(n, firstSaved) << "run " << runs << ": a completed save was lost";
        ASSERT_EQ(loaded.data, ProfileTesting::Variant(n)) << "run " << runs << ": a torn profile";
        ASSERT_EQ(loaded.currentLevel, n) << "run " << runs << ": both entries come from one save";
        previous = n;
    }
    EXPECT_GE(runs, 20);
    std::printf("[ info ] %d kills, %d saves in all\n", runs, previous);
}

}  // namespace
