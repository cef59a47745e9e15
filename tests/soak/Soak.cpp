// Plays seeded matches one after another in one process, as a long session would, and
// checks the world as they run: no crash (a crash names its seed, printed before each
// match), no position that is not a number, no knife below the world, every ring's count
// in step with its knives, and resident memory that does not climb from match to match.
//
//   tamberlok_soak [--matches N] [--first-seed S] [--seconds T] [--assets DIR]
//
// Each match today is a development start of the Arena scene; once the menu-to-menu loop
// exists, MatchArgs is the one place to change (a start through the menus and a script
// that plays the match and returns to them). Exit code 0 when nothing was found, 1 with a
// finding (the seed and what), 2 for a bad command line.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/Application.h"
#include "arena/FallCatcher.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "player/IRingCharacter.h"
#include "player/KnifeRing.h"

namespace {

struct Options {
    int matches = 10;
    unsigned long firstSeed = 1;
    double seconds = 95.0;  // a 90 s match and the moments after it
    std::string assets = TAMBERLOK_ASSETS;
};

// Well below the floor where loose things are returned to the ground.
constexpr float kBelowTheWorld = Arena::FallCatcher::kWorldFloor - 20.0F;
constexpr int kCheckEveryFrames = 60;
// Memory may settle over the first matches (caches, pools); after that it must not climb
// by more than this between the second match and the last.
constexpr double kAllowedGrowthMb = 48.0;

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::vector<std::string> MatchArgs(const Options& o, unsigned long seed, const std::string& dataDir) {
    return {
        "--headless", "--scene", "Arena",      "--seed", std::to_string(seed), "--seconds", std::to_string(o.seconds),
        "--assets",   o.assets,  "--data-dir", dataDir};
}

// Joins the parts of a message (GCC 12 misreads chains of string + string as overlapping copies).
std::string Say(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view p : parts) text.append(p);
    return text;
}

// The first thing wrong with the world, or "".
std::string CheckTree(const Engine::GameObject& o) {
    const Engine::Vector3 p = o.Transform().Position();
    const std::string path = o.Path();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return Say({"'", path, "' is at NaN"});
    if (p.y < kBelowTheWorld && (o.CompareTag("NonWeapon") || o.CompareTag("WeaponUneq") || o.CompareTag("Weapon"))) {
        return Say({"knife '", path, "' fell below the world, at (", std::to_string(p.x), ", ", std::to_string(p.y),
                    ", ", std::to_string(p.z), ")"});
    }
    if (const auto* c = o.GetComponent<Player::IRingCharacter>(); c != nullptr && c->Alive()) {
        const Player::KnifeRing& ring = c->Ring();
        const auto& entries = ring.GetKnivesList();
        if (ring.KnivesCount() != static_cast<int>(entries.size())) {
            return Say({"ring of '", path, "' counts ", std::to_string(ring.KnivesCount()), " but holds ",
                        std::to_string(entries.size())});
        }
        for (const auto& e : entries) {
            if (!e.Object) return Say({"ring of '", path, "' keeps an entry whose knife is gone"});
        }
    }
    for (const Engine::Transform* t : o.Transform().Children()) {
        if (std::string found = CheckTree(t->Owner()); !found.empty()) return found;
    }
    return "";
}

std::string CheckWorld(const Engine::World& world) {
    for (const auto& scene : world.Scenes()) {
        for (const Engine::GameObject* root : scene->Roots) {
            if (std::string found = CheckTree(*root); !found.empty()) return found;
        }
    }
    return "";
}

// Plays one match; the first finding, or "".
std::string PlayMatch(const Options& o, unsigned long seed, const std::string& dataDir) {
    App::Application app(App::CommandLine::Parse(MatchArgs(o, seed, dataDir)));
    app.Boot();
    long frame = 0;
    while (!app.Finished()) {
        app.Frame();
        if (++frame % kCheckEveryFrames != 0) continue;
        if (std::string found = CheckWorld(app.GetRuntime().GetWorld()); !found.empty()) {
            return Say({"frame ", std::to_string(frame), ": ", found});
        }
    }
    return CheckWorld(app.GetRuntime().GetWorld());
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--matches") {
            o.matches = std::stoi(value);
        } else if (flag == "--first-seed") {
            o.firstSeed = std::stoul(value);
        } else if (flag == "--seconds") {
            o.seconds = std::stod(value);
        } else if (flag == "--assets") {
            o.assets = value;
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && o.matches > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    try {
        if (!ParseArgs(argc, argv, o)) throw std::invalid_argument("bad arguments");
    } catch (const std::exception&) {
        std::fprintf(stderr, "usage: tamberlok_soak [--matches N] [--first-seed S] [--seconds T] [--assets DIR]\n");
        return 2;
    }
    Engine::Log::SetQuiet(true);
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("tamberlok-soak-" + std::to_string(::getpid()))).string();
    std::vector<double> resident;
    int findings = 0;
    for (int m = 0; m < o.matches; ++m) {
        const unsigned long seed = o.firstSeed + static_cast<unsigned long>(m);
        std::printf("soak: seed %lu ...", seed);
        std::fflush(stdout);  // a crash leaves the seed on the screen
        std::string found;
        try {
            found = PlayMatch(o, seed, dataDir);
        } catch (const std::exception& e) {
            found = std::string("the match stopped: ") + e.what();
        }
        resident.push_back(ResidentMb());
        std::printf(" %s, resident %.1f MB\n", found.empty() ? "ok" : ("FINDING: " + found).c_str(), resident.back());
        findings += found.empty() ? 0 : 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    const double settled = resident.size() > 1 ? resident[1] : resident[0];
    const double growth = resident.back() - settled;
    std::printf("soak: resident memory after the first match %.1f MB, after the last %.1f MB\n", resident.front(),
                resident.back());
    if (growth > kAllowedGrowthMb) {
        std::printf("soak: FINDING: resident memory grew by %.1f MB from the second match to the last\n", growth);
        ++findings;
    }
    std::printf("soak: %d matches, %d findings\n", o.matches, findings);
    return findings == 0 ? 0 : 1;
}
