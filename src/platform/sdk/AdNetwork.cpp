#include "platform/sdk/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"

namespace Engine {

const char* ToString(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    return "Failed";
}

int AdNetwork::Showing::SecondsLeft() const {
    return static_cast<int>(std::ceil(std::max(0.0, Length - Elapsed) - 1e-9));
}

AdNetwork::AdNetwork(AdsSettings settings, std::function<double()> realNow)
    : _settings(std::move(settings)), _now(std::move(realNow)) {
    for (const AdPlacementSettings& p : _settings.Placements) _placements.push_back({p, 0.0});
}

void AdNetwork::Initialize(const std::string& gameId, bool testMode) {
    if (_started) return;
    _started = true;
    _testMode = testMode;
    _valid =
        gameId.size() == 7 && std::all_of(gameId.begin(), gameId.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!_valid) {
        Log::Error("ads: the game identifier is not 7 decimal digits; no advert will be ready");
        return;
    }
    const double ready = _now() + _settings.ReadySeconds;
    for (Placement& p : _placements) p.readyAt = ready;
}

AdNetwork::Placement* AdNetwork::Find(const std::string& id) {
    auto it =
        std::find_if(_placements.begin(), _placements.end(), [&](const Placement& p) { return p.settings.Id == id; });
    return it != _placements.end() ? &*it : nullptr;
}

const AdNetwork::Placement* AdNetwork::Find(const std::string& id) const {
    return const_cast<AdNetwork*>(this)->Find(id);
}

bool AdNetwork::IsKnown(const std::string& placement) const { return Find(placement) != nullptr; }

bool AdNetwork::IsBanner(const std::string& placement) const {
    const Placement* p = Find(placement);
    return p != nullptr && p->settings.Banner;
}

bool AdNetwork::IsReady(const std::string& placement) const {
    const Placement* p = Find(placement);
    if (p == nullptr || !_valid || _settings.Mode == AdsMode::Never) return false;
    if (_showing && _showing->state.Placement == placement) return false;
    return _now() >= p->readyAt;
}

bool AdNetwork::Show(const std::string& placement, Outcome done) {
    const bool showable = IsReady(placement) && !IsBanner(placement) && !_showing;
    if (!showable || _settings.Mode == AdsMode::Fail) {
        Later([done = std::move(done)] {
            if (done) done(ShowResult::Failed);
        });
        return false;
    }
    _showing = std::make_unique<ShownAd>();
    _showing->state.Placement = placement;
    _showing->state.Length = _settings.VideoSeconds;
    _showing->startedAt = _now();
    _showing->done = std::move(done);
    return true;
}

void AdNetwork::Skip() {
    if (_showing && _showing->state.CanSkip) End(ShowResult::Skipped);
}

void AdNetwork::Close() {
    if (_showing && _showing->state.Ended) End(ShowResult::Finished);
}

void AdNetwork::End(ShowResult result) {
    std::unique_ptr<ShownAd> shown = std::move(_showing);
    if (Placement* p = Find(shown->state.Placement)) p->readyAt = _now() + _settings.ReadySeconds;
    Later([done = std::move(shown->done), result] {
        if (done) done(result);
    });
}

void AdNetwork::LoadBanner(const std::string& placement, std::function<void()> loaded,
                           std::function<void(const std::string&)> failed) {
    Later([this, placement, loaded = std::move(loaded), failed = std::move(failed)] {
        if (IsReady(placement) && IsBanner(placement)) {
            _bannerLoaded = true;
            if (loaded) loaded();
        } else if (failed) {
            failed(IsKnown(placement) ? "no banner is ready for " + placement : "unknown placement " + placement);
        }
    });
}

void AdNetwork::ShowBanner(const std::string& placement) {
    if ((_bannerLoaded || IsReady(placement)) && IsBanner(placement)) _bannerShown = placement;
}

void AdNetwork::Update() {
    if (_showing) {
        Showing& s = _showing->state;
        s.Elapsed = _now() - _showing->startedAt;
        s.Ended = s.Elapsed >= s.Length;
        s.CanSkip = !s.Ended && s.Elapsed >= _settings.SkipAfterSeconds;
    }
    std::vector<std::function<void()>> due = std::move(_later);
    _later.clear();
    for (auto& fn : due) fn();
}

}  // namespace Engine
