#include "platform/templates/FieldList.h"

#include "platform/base/Errors.h"
#include "platform/templates/ComponentRegistry.h"

namespace Engine {

GameObject* FieldContext::Node(std::string_view path, NodeNeed need) const {
    GameObject* o = _tree.Find(path);
    if (o == nullptr && need == NodeNeed::Required) {
        throw AssetError(std::string(_component) + "." + std::string(_key) + ": no node '" + std::string(path) +
                         "' below '" + _tree.Root().Name() + "'");
    }
    return o;
}

}  // namespace Engine
