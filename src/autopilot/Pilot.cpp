#include "autopilot/Pilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Autopilot {
namespace {

constexpr float kDangerPixels = 420.0F;
constexpr float kChasePixels = 700.0F;
// A player's eye finds a button that has just come up in about half a second.
constexpr double kReactionSeconds = 0.5;
// After asking for the video, how long it waits for the advert before taking the plain reward.
constexpr double kVideoPatience = 3.0;
// A ring that loses a knife with no rival ring this close has scraped a wall, a fence or a crate.
constexpr float kClashPixels = 320.0F;
constexpr double kBackOffSeconds = 0.6;
constexpr float kBackOffTurn = 0.9F;  // radians: it slides off to one side rather than straight back
// How far ahead it looks for obstacles in its way, and the gap it keeps from them.
constexpr float kLookAheadPixels = 220.0F;
constexpr float kGapPixels = 12.0F;
constexpr int kDetourSteps = 8;  // tries 20, 40, ... 160 degrees to either side
constexpr float kDetourStep = 0.349F;
constexpr std::array<std::string_view, 2> kResultScreens = {"WinPanel", "LosePanel"};

struct Choices {
    double doubleCoins;  // chance of asking for the video on the result screen
    double skipVideo;    // chance of skipping it once it offers the skip control
};

Choices ChoicesOf(Style style) {
    switch (style) {
        case Style::Careful:
        case Style::Greedy:
            return {1.0, 0.0};
        case Style::Aggressive:
            return {0.4, 0.5};
    }
    return {0.0, 0.0};
}

template <class P>
const P* Nearest(const std::vector<P>& list, Engine::Vector2 from, float& distance, auto at) {
    const P* best = nullptr;
    distance = std::numeric_limits<float>::max();
    for (const P& p : list) {
        const float d = (at(p) - from).Magnitude();
        if (d < distance) {
            distance = d;
            best = &p;
        }
    }
    return best;
}

Engine::Vector2 Towards(Engine::Vector2 from, Engine::Vector2 to) { return (to - from).Normalized(); }

// The way to the nearest lying knife, else the nearest path-walker, else none.
std::optional<Engine::Vector2> Gather(const View& v) {
    const Engine::Vector2 me = v.me->at;
    float dk = 0;
    float dp = 0;
    const auto* knife = Nearest(v.knives, me, dk, [](Engine::Vector2 p) { return p; });
    const auto* prey = Nearest(v.prey, me, dp, [](Engine::Vector2 p) { return p; });
    if (knife != nullptr && (prey == nullptr || dk <= dp * 1.5F)) return Towards(me, *knife);
    if (prey != nullptr) return Towards(me, *prey);
    return std::nullopt;
}

Engine::Vector2 Turned(Engine::Vector2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool RivalWithin(const View& v, float pixels) {
    return std::any_of(v.rivals.begin(), v.rivals.end(),
                       [&](const View::Ring& r) { return (r.at - v.me->at).Magnitude() < pixels; });
}

// Whether walking `way` from where it stands runs its ring into an obstacle soon.
bool Blocked(const View& v, Engine::Vector2 way) {
    const Engine::Vector2 me = v.me->at;
    for (const View::Obstacle& o : v.obstacles) {
        const Engine::Vector2 to = o.at - me;
        const float ahead = to.x * way.x + to.y * way.y;
        if (ahead <= 0 || ahead > kLookAheadPixels + o.radius) continue;
        const float aside = std::abs(to.x * way.y - to.y * way.x);
        if (aside < o.radius + v.me->radius + kGapPixels) return true;
    }
    return false;
}

// The way closest to `want` that keeps the ring clear of obstacles (`want` when none is clear).
Engine::Vector2 AroundObstacles(const View& v, Engine::Vector2 want) {
    if (!Blocked(v, want)) return want;
    for (int i = 1; i <= kDetourSteps; ++i) {
        for (const float side : {1.0F, -1.0F}) {
            const Engine::Vector2 way = Turned(want, side * kDetourStep * static_cast<float>(i));
            if (!Blocked(v, way)) return way;
        }
    }
    return want;
}

Engine::Vector2 Middle(const Engine::Ui::ShownWidget& w) { return w.window.min + w.window.size * 0.5F; }

const Engine::Ui::ShownWidget* ResultControl(const View& view, std::string_view name) {
    for (std::string_view screen : kResultScreens) {
        if (const auto* w = view.Control(screen, name)) return w;
    }
    return nullptr;
}

}  // namespace

std::optional<Style> StyleNamed(const std::string& name) {
    if (name == "careful") return Style::Careful;
    if (name == "greedy") return Style::Greedy;
    if (name == "aggressive") return Style::Aggressive;
    return std::nullopt;
}

Pilot::Pilot(Style style, int matches, std::uint64_t seed)
    : _style(style), _matches(matches), _random(seed ^ (0x9E3779B97F4A7C15ULL * (static_cast<unsigned>(style) + 1))) {}

double Pilot::Draw() { return static_cast<double>(_random() >> 11U) * 0x1.0p-53; }

Step Pilot::Next(const View& view, double now) {
    // The advert covers every screen while it plays.
    if (const auto* close = view.Control("AdOverlay", "CloseButton")) return TapWhenSeen(*close, now);
    if (const auto* skip = view.Control("AdOverlay", "SkipButton"); skip != nullptr && _skipsVideo) {
        return TapWhenSeen(*skip, now);
    }
    if (view.Shows("AdOverlay", "Screen")) return {};
    if (const auto* resume = ResultControl(view, "ContinueButton")) return OnResult(view, *resume, now);
    _onResult = false;
    if (const auto* play = view.Control("HomeScreenPanel", "PlayButton")) {
        if (_results >= _matches) return {.kind = Step::Kind::Quit};
        return TapWhenSeen(*play, now);
    }
    _eyeOn.clear();
    if (view.Shows("GameplayPanel") && view.me) return InMatch(view, now);
    _lastKnives = -1;
    return {};
}

Step Pilot::InMatch(const View& view, double now) {
    const int knives = view.me->knives;
    if (_lastKnives >= 0 && knives < _lastKnives && !RivalWithin(view, kClashPixels) && _lastWay.Magnitude() > 0) {
        ++_bumps;
        _backOffWay = Turned(_lastWay * -1.0F, (_bumps % 2 == 0 ? 1.0F : -1.0F) * kBackOffTurn);
        _backOffUntil = now + kBackOffSeconds;
    }
    _lastKnives = knives;
    if (now < _backOffUntil) return {.kind = Step::Kind::Steer, .at = _backOffWay};
    const auto want = Decide(view, _style);
    _lastWay = want ? AroundObstacles(view, *want) : Engine::Vector2{};
    if (!want) return {};
    return {.kind = Step::Kind::Steer, .at = _lastWay};
}

Step Pilot::OnResult(const View& view, const Engine::Ui::ShownWidget& resume, double now) {
    if (!_onResult) {
        _onResult = true;
        ++_results;
        const Choices c = ChoicesOf(_style);
        _wantsDouble = Draw() < c.doubleCoins;
        _skipsVideo = _wantsDouble && Draw() < c.skipVideo;
        _askedAt = -1.0;
    }
    if (_wantsDouble && _askedAt < 0) {
        if (const auto* twice = ResultControl(view, "Earn2xButton")) {
            Step step = TapWhenSeen(*twice, now);
            if (step.kind == Step::Kind::Tap) _askedAt = now;
            return step;
        }
    }
    // No advert came (none was ready, or it failed), or it was skipped: the plain reward.
    if (_askedAt >= 0 && now - _askedAt < kVideoPatience) return {};
    return TapWhenSeen(resume, now);
}

Step Pilot::TapWhenSeen(const Engine::Ui::ShownWidget& w, double now) {
    if (_eyeOn != w.path) {
        _eyeOn = w.path;
        _eyeSince = now;
    }
    if (now - _eyeSince < kReactionSeconds) return {};
    _eyeOn.clear();
    const std::size_t slash = w.path.rfind('/');
    return {
        .kind = Step::Kind::Tap, .at = Middle(w), .control = w.path.substr(slash == std::string::npos ? 0 : slash + 1)};
}

std::optional<Engine::Vector2> Pilot::Decide(const View& v, Style style) {
    if (!v.me) return std::nullopt;
    const Engine::Vector2 me = v.me->at;
    const int mine = v.me->knives;
    for (const View::Ring& r : v.rivals) {
        const float d = (r.at - me).Magnitude();
        const bool stronger = r.knives > mine;
        if (style == Style::Careful && stronger && d < kDangerPixels) return Towards(r.at, me);
        if (style == Style::Greedy && r.knives > mine + 4 && d < kDangerPixels * 0.5F) return Towards(r.at, me);
    }
    if (style == Style::Aggressive) {
        float d = 0;
        const auto* weak = Nearest(v.rivals, me, d, [](const View::Ring& r) { return r.at; });
        if (weak != nullptr && weak->knives < mine && d < kChasePixels) return Towards(me, weak->at);
    }
    if (style == Style::Careful && mine > 8) {
        float d = 0;
        const auto* weak = Nearest(v.rivals, me, d, [](const View::Ring& r) { return r.at; });
        if (weak != nullptr && weak->knives * 2 < mine && d < kChasePixels * 0.6F) return Towards(me, weak->at);
    }
    return Gather(v);
}

}  // namespace Autopilot
