#include "platform/sdk/Advertisement.h"

#include "platform/base/Log.h"

namespace Engine {

void Advertisement::BannerLoad(const std::string& placement, std::function<void()> loaded,
                               std::function<void(const std::string&)> failed) {
    if (_debug) Log::Info("ads: loading the banner of " + placement);
    _network.LoadBanner(placement, std::move(loaded), std::move(failed));
}

void Advertisement::BannerShow(const std::string& placement) {
    if (_debug) Log::Info("ads: showing the banner of " + placement);
    _network.ShowBanner(placement);
}

void Advertisement::BannerHide(bool destroy) {
    _network.HideBanner();
    if (destroy) _network.DropBanner();
}

}  // namespace Engine
