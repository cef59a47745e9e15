#include "screens/LosePanel.h"

#include "core/Signals.h"

namespace Screens {

void LosePanel::Awake() {
    NameAfter<LosePanel>();
    ResultPanel::Awake();
}

void LosePanel::Initialize(const ScreenParams& param, const ScreenActions& actions, ScreenTransition* transParam) {
    ResultPanel::Initialize(param, actions, transParam);
    _signalBus->Fire(Signals::OnSfxAudioPlay{Core::SfxType::Dead});
}

}  // namespace Screens
