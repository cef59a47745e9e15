#pragma once
// A button that restarts the application: each press loads the first scene of the build's
// list in the background. Template field: "rest" (path of the button below this object; its
// own object's button when absent).

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Engine {
class FieldReader;
class SceneManager;
namespace Ui {
class Button;
}
}  // namespace Engine

namespace Arena {

class restartBtn : public Engine::Component {  // NOLINT(readability-identifier-naming): the game's own name
public:
    struct Def {
        std::string rest;
        std::string where;
        void Read(const Engine::FieldReader& r);
    };
    void Configure(const Def& def);
    void Construct(Engine::SceneManager& scenes) { _scenes = &scenes; }
    void Start() override;

private:
    Engine::Ref<Engine::Ui::Button> _rest;
    Engine::SceneManager* _scenes = nullptr;
};

}  // namespace Arena
