#pragma once
// The loading screen's network check through the engine's web layer: one GET of the probe
// address from the web settings; any answer counts as online, a failure or the web layer's
// time-out as offline.

#include "screens/IReachabilityProbe.h"

namespace Engine {
class WebClient;
}

namespace Screens {

class WebReachabilityProbe : public IReachabilityProbe {
public:
    void Construct(Engine::WebClient& web) { _web = &web; }
    Engine::Disposable Probe(std::function<void(bool)> done) override;

private:
    Engine::WebClient* _web = nullptr;
};

}  // namespace Screens
