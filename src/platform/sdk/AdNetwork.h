#pragma once
// The local advertising network behind both advertising interfaces. Known placements get
// ready a while (real time) after the network starts and again after each of their ads
// was shown. A shown video runs on real time, so it plays while the game is frozen: a
// countdown, a skip control after a few seconds and a close control at the end; its
// outcome (finished, skipped or failed) reaches the caller in a later frame, once. The
// overlay that draws it reads Current() and calls Skip() and Close().

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/SdkSettings.h"

namespace Engine {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* ToString(ShowResult result);

class AdNetwork {
public:
    using Outcome = std::function<void(ShowResult)>;
    // The video being shown.
    struct Showing {
        std::string Placement;
        double Elapsed = 0.0;
        double Length = 0.0;
        bool CanSkip = false;  // the skip control is offered
        bool Ended = false;    // the countdown is over: the close control is offered
        [[nodiscard]] int SecondsLeft() const;
    };

    AdNetwork(AdsSettings settings, std::function<double()> realNow);

    // Starts the network; later calls do nothing. A game identifier that is not 7 digits
    // leaves every placement unready (logged once, without the identifier).
    void Initialize(const std::string& gameId, bool testMode);
    [[nodiscard]] bool Initialized() const { return _started; }
    [[nodiscard]] bool TestMode() const { return _testMode; }
    [[nodiscard]] bool IsKnown(const std::string& placement) const;
    [[nodiscard]] bool IsBanner(const std::string& placement) const;
    [[nodiscard]] bool IsReady(const std::string& placement) const;

    // Shows the video of a ready placement; false (and a Failed outcome) otherwise.
    bool Show(const std::string& placement, Outcome done);
    [[nodiscard]] const Showing* Current() const { return _showing ? &_showing->state : nullptr; }
    // The viewer's controls; each does nothing unless it is offered.
    void Skip();
    void Close();

    // Banners: loading takes a frame; shown banners sit at the bottom of the screen.
    [[nodiscard]] bool BannerLoaded() const { return _bannerLoaded; }
    void LoadBanner(const std::string& placement, std::function<void()> loaded,
                    std::function<void(const std::string&)> failed);
    void ShowBanner(const std::string& placement);
    void HideBanner() { _bannerShown.clear(); }
    void DropBanner() { _bannerLoaded = false; }
    // The placement whose banner is on screen, or "".
    [[nodiscard]] const std::string& BannerShown() const { return _bannerShown; }

    // Moves the shown video on and delivers what finished; run once a frame.
    void Update();

private:
    struct Placement {
        AdPlacementSettings settings;
        double readyAt = 0.0;
    };
    struct ShownAd {
        Showing state;
        double startedAt = 0.0;
        Outcome done;
    };
    Placement* Find(const std::string& id);
    [[nodiscard]] const Placement* Find(const std::string& id) const;
    void End(ShowResult result);
    void Later(std::function<void()> fn) { _later.push_back(std::move(fn)); }

    AdsSettings _settings;
    std::function<double()> _now;
    std::vector<Placement> _placements;
    bool _started = false;
    bool _valid = false;
    bool _testMode = false;
    std::unique_ptr<ShownAd> _showing;
    bool _bannerLoaded = false;
    std::string _bannerShown;
    std::vector<std::function<void()>> _later;
};

}  // namespace Engine
