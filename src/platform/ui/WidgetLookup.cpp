#include "platform/ui/WidgetLookup.h"

#include <cctype>

namespace Engine::Ui {

std::string ObjectNameOfField(std::string_view field) {
    std::string name(field);
    while (!name.empty() && name.front() == '_') name.erase(0, 1);
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

GameObject* FindDescendant(const GameObject& root, std::string_view name) {
    for (const Transform* child : root.Transform().Children()) {
        GameObject& o = child->Owner();
        if (o.Name() == name) return &o;
        if (GameObject* deeper = FindDescendant(o, name)) return deeper;
    }
    return nullptr;
}

}  // namespace Engine::Ui
