#include "screens/LosePanel.h"

#include "core/Signals.h"

namespace Screens {

void LosePanel::Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) {
    ResultPanel::Initialize(std::move(param), std::move(actions), transParam);
    _signalBus->Fire(Signals::OnSfxAudioPlay{Core::SfxType::Dead});
}

}  // namespace Screens
