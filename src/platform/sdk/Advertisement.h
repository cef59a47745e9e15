#pragma once
// The advertising SDK's classic interface, on the local network: start-up, readiness and
// the banner.

#include <functional>
#include <string>

#include "platform/sdk/AdNetwork.h"

namespace Engine {

enum class BannerPosition { BottomCenter, TopCenter };

class Advertisement {
public:
    explicit Advertisement(AdNetwork& network) : _network(network) {}

    void Initialize(const std::string& gameId, bool testMode) { _network.Initialize(gameId, testMode); }
    // Logs the network's steps (readiness changes stay quiet).
    void SetDebugMode(bool on) { _debug = on; }
    [[nodiscard]] bool DebugMode() const { return _debug; }
    [[nodiscard]] bool IsReady(const std::string& placement) const { return _network.IsReady(placement); }

    [[nodiscard]] bool BannerIsLoaded() const { return _network.BannerLoaded(); }
    void BannerSetPosition(BannerPosition position) { _bannerPosition = position; }
    [[nodiscard]] BannerPosition BannerPositionNow() const { return _bannerPosition; }
    // Loads the banner of `placement`; one of the callbacks comes in a later frame.
    void BannerLoad(const std::string& placement, std::function<void()> loaded,
                    std::function<void(const std::string&)> failed);
    void BannerShow(const std::string& placement);
    // Hides the banner; it stays loaded unless `destroy`.
    void BannerHide(bool destroy = false);

private:
    AdNetwork& _network;
    bool _debug = false;
    BannerPosition _bannerPosition = BannerPosition::BottomCenter;
};

}  // namespace Engine
