#pragma once
// The advertising SDK's placement-content interface: a ready placement hands out its
// content; the content of a video placement is a showable ad.

#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/AdNetwork.h"

namespace Engine {

class PlacementContent {
public:
    PlacementContent(AdNetwork& network, std::string placement) : _network(network), _placement(std::move(placement)) {}
    virtual ~PlacementContent() = default;
    [[nodiscard]] const std::string& Placement() const { return _placement; }
    [[nodiscard]] bool IsReady() const { return _network.IsReady(_placement); }

protected:
    AdNetwork& _network;
    std::string _placement;
};

class ShowAdPlacementContent : public PlacementContent {
public:
    using PlacementContent::PlacementContent;
    // Shows the ad full screen; `finished` receives the outcome once, in a later frame.
    void Show(std::function<void(ShowResult)> finished) { _network.Show(_placement, std::move(finished)); }
};

class Monetization {
public:
    explicit Monetization(AdNetwork& network) : _network(network) {}

    void Initialize(const std::string& gameId, bool testMode) { _network.Initialize(gameId, testMode); }
    [[nodiscard]] bool IsReady(const std::string& placement) const { return _network.IsReady(placement); }
    // The content of a ready placement (a ShowAdPlacementContent for videos); none otherwise.
    [[nodiscard]] std::shared_ptr<PlacementContent> GetPlacementContent(const std::string& placement);

private:
    AdNetwork& _network;
};

}  // namespace Engine
