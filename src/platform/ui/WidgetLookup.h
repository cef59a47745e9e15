#pragma once
// How a screen's code finds its widgets: each widget object is named after the field that
// holds it, without the underscore and with a capital first letter (`_playButton` is
// "PlayButton", `_earn2xButton` is "Earn2xButton"), anywhere below the screen's object.

#include <string>
#include <string_view>

#include "platform/base/Errors.h"
#include "platform/base/TypeName.h"
#include "platform/scene/GameObject.h"

namespace Engine::Ui {

// "_playButton" -> "PlayButton".
std::string ObjectNameOfField(std::string_view field);
// The first object named `name` below `root` (inactive ones too, depth first), or null.
GameObject* FindDescendant(const GameObject& root, std::string_view name);

// The component T of the object named after `field` below `root`; null when there is none.
template <class T>
T* FindWidget(const GameObject& root, std::string_view field) {
    GameObject* o = FindDescendant(root, ObjectNameOfField(field));
    return o != nullptr ? o->GetComponent<T>() : nullptr;
}

// As FindWidget, but a missing widget is an error naming the screen's object, the object
// looked for and the field.
template <class T>
T& RequireWidget(const GameObject& root, std::string_view field) {
    if (T* w = FindWidget<T>(root, field)) return *w;
    throw AssetError("object '" + root.Path() + "': field '" + std::string(field) + "': no " +
                     std::string(ShortTypeName<T>()) + " on an object named '" + ObjectNameOfField(field) +
                     "' below it");
}

}  // namespace Engine::Ui
