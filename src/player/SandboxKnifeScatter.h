#pragma once
// Drops knives from the rain templates at fixed points of the development scene when it
// starts; they land and become pickable as rain knives do.

#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/templates/FieldList.h"

namespace Engine {
class FieldReader;
class TemplateLibrary;
}  // namespace Engine

namespace Player {

class WeaponConfig;

class SandboxKnifeScatter : public Engine::Component {
public:
    static auto Fields() { return Engine::FieldList(Engine::Field("points", &SandboxKnifeScatter::_points)); }
    void Construct(Engine::TemplateLibrary& library, WeaponConfig* weapons);
    void Start() override;

private:
    std::vector<Engine::Vector3> _points;
    Engine::TemplateLibrary* _library = nullptr;
    WeaponConfig* _weapons = nullptr;
};

}  // namespace Player
