#include "arena/restartBtn.h"

#include "platform/base/Errors.h"
#include "platform/loading/SceneManager.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"
#include "platform/ui/Button.h"

namespace Arena {

void restartBtn::Def::Read(const Engine::FieldReader& r) {
    where = r.File() + ": object '" + r.ObjectPath() + "'";
    r.Read("rest", rest);
}

void restartBtn::Configure(const Def& def) {
    if (def.rest.empty()) return;
    Engine::Transform* t = transform().Find(def.rest);
    auto* button = t != nullptr ? t->Owner().GetComponent<Engine::Ui::Button>() : nullptr;
    if (button == nullptr) throw Engine::AssetError(def.where + ": field 'rest': no Button at '" + def.rest + "'");
    _rest = button;
}

void restartBtn::Start() {
    if (!_rest) _rest = gameObject().GetComponent<Engine::Ui::Button>();
    Engine::Ui::Button* button = _rest.Get();
    if (button == nullptr) return;
    BindToLifetime(button->OnClick().Subscribe([this](const Engine::Unit&) {
        if (_scenes != nullptr) _scenes->LoadSceneAsync(0, Engine::LoadSceneMode::Single);
    }));
}

}  // namespace Arena
