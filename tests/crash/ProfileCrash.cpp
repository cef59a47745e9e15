// Kills a process that keeps saving the profile (kill -9 at a random moment) and reads the
// store back each time: the profile must be whole (it parses, nothing was set aside) and
// exactly one save's worth, that save no older than the last one the process reported
// done.
//
//   tamberlok_profile_crash [--kills N] [--seed S] [--max-delay-ms M]
//
// The saving process goes through ProfilerManager::Save, the call the game's screens make;
// when the game's own saves (match start, results, nickname, settings) have callers, a run
// of the game binary under a script can take the place of Writer(). Exit code 0 when every
// profile read back whole, 1 otherwise.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "platform/base/Log.h"
#include "platform/sdk/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "profile/ProfilerManager.h"

namespace {

// Every field of a save is derived from its generation, so a torn or mixed profile shows.
void Fill(Profile::UserData& d, int generation) {
    d.Coins = generation;
    d.Xp = generation * 3;
    d.Level = 1 + generation % 50;
    d.NumOfPlays = generation * 2;
    d.NickName = "Knifey-" + std::to_string(generation);
    d.SkinsList.clear();
    for (int i = 0; i < generation % 9; ++i) d.SkinsList.push_back({i, i % 2 == 0, generation});
}

// "" when the profile is one whole save of a generation, else what is wrong.
std::string Check(const Profile::UserData& d, int& generation) {
    generation = d.Coins;
    Profile::UserData expected;
    Fill(expected, generation);
    if (d.Xp != expected.Xp || d.Level != expected.Level || d.NumOfPlays != expected.NumOfPlays ||
        d.NickName != expected.NickName || d.SkinsList.size() != expected.SkinsList.size()) {
        return "the profile mixes saves (coins " + std::to_string(d.Coins) + ", nickname " + d.NickName + ")";
    }
    for (const auto& s : d.SkinsList) {
        if (s.Count != generation) return "a skin of another save";
    }
    return "";
}

// The saving process: saves generation after generation, reporting each done one on `done`.
[[noreturn]] void Writer(const std::string& store, int from, int done) {
    auto kv = Engine::KeyValueStore::Open(store);
    Profile::ProfilerManager manager;
    manager.Construct(*kv);
    manager.Initialize();
    for (int generation = from;; ++generation) {
        Fill(manager.UserData(), generation);
        manager.SetCurrentLevel(generation);
        if (!manager.Save()) _exit(3);
        if (::write(done, &generation, sizeof generation) != sizeof generation) _exit(4);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int kills = 100;
    unsigned seed = 1;
    int maxDelayMs = 40;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--kills") kills = std::stoi(argv[i + 1]);
        if (flag == "--seed") seed = static_cast<unsigned>(std::stoul(argv[i + 1]));
        if (flag == "--max-delay-ms") maxDelayMs = std::stoi(argv[i + 1]);
    }
    Engine::Log::SetQuiet(true);
    Engine::Haptics::SetOverride(true);
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tamberlok-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string store = (dir / "store.db").string();
    std::mt19937 random(seed);
    int confirmed = 0;  // the last generation a writer reported saved
    int failures = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return 1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            Writer(store, confirmed + 1, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, maxDelayMs * 1000)(random)));
        ::kill(child, SIGKILL);
        int generation = 0;
        while (::read(pipeFds[0], &generation, sizeof generation) == sizeof generation) confirmed = generation;
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) {
            std::printf("crash: kill %d: the writer ended by itself (status %d)\n", kill, status);
            ++failures;
            continue;
        }

        auto kv = Engine::KeyValueStore::Open(store);
        Profile::ProfilerManager manager;
        manager.Construct(*kv);
        manager.Initialize();
        int stored = 0;
        std::string wrong;
        if (!kv->HasKey(Profile::Profiler::Key("UserData"))) {
            if (confirmed != 0) wrong = "the stored profile is gone";
        } else {
            wrong = Check(manager.UserData(), stored);
        }
        if (wrong.empty() && !kv->SetAsidePath().empty()) wrong = "the store was set aside as damaged";
        if (wrong.empty() && kv->HasKey(Profile::Profiler::Key("UserData.unreadable")))
            wrong = "the text was unreadable";
        if (wrong.empty() && (stored < confirmed || stored > confirmed + 1)) {
            wrong = "the stored save is generation " + std::to_string(stored) + ", the last confirmed " +
                    std::to_string(confirmed);
        }
        if (wrong.empty() && stored != 0 && manager.CurrentLevel() != stored) wrong = "the level is of another save";
        if (!wrong.empty()) {
            std::printf("crash: kill %d: %s\n", kill, wrong.c_str());
            ++failures;
        }
        confirmed = stored;
    }
    fs::remove_all(dir);
    std::printf("crash: %d kills while saving, last generation %d, %d profiles read back whole, %d not\n", kills,
                confirmed, kills - failures, failures);
    return failures == 0 ? 0 : 1;
}
