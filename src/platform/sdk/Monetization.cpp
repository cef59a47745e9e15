#include "platform/sdk/Monetization.h"

namespace Engine {

std::shared_ptr<PlacementContent> Monetization::GetPlacementContent(const std::string& placement) {
    if (!_network.IsReady(placement)) return nullptr;
    if (_network.IsBanner(placement)) return std::make_shared<PlacementContent>(_network, placement);
    return std::make_shared<ShowAdPlacementContent>(_network, placement);
}

}  // namespace Engine
