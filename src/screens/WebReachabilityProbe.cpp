#include "screens/WebReachabilityProbe.h"

#include <memory>
#include <utility>

#include "platform/web/WebClient.h"

namespace Screens {

Engine::Disposable WebReachabilityProbe::Probe(std::function<void(bool)> done) {
    if (_web == nullptr) return {};
    auto request = std::make_shared<Engine::WebRequest>(_web->Get(
        _web->Settings().ProbeUrl, [done = std::move(done)](const Engine::WebResponse& r) { done(r.Answered); }));
    return Engine::Disposable::Create([request] { request->Cancel(); });
}

}  // namespace Screens
