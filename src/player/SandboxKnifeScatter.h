#pragma once
// Drops knives from the rain templates at fixed points of the development scene when it
// starts; they land and become pickable as rain knives do.

#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Engine {
class FieldReader;
class TemplateLibrary;
}  // namespace Engine

namespace Player {

class WeaponConfig;

class SandboxKnifeScatter : public Engine::Component {
public:
    struct Def {
        std::vector<Engine::Vector3> Points;
        void Read(const Engine::FieldReader& r);
    };
    void Configure(const Def& d) { _points = d.Points; }
    void Construct(Engine::TemplateLibrary& library, WeaponConfig* weapons);
    void Start() override;

private:
    std::vector<Engine::Vector3> _points;
    Engine::TemplateLibrary* _library = nullptr;
    WeaponConfig* _weapons = nullptr;
};

}  // namespace Player
