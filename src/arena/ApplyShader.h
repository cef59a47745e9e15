#pragma once
// Refreshes the shaders of its object's materials each time it is enabled: every renderer of
// the object and its active descendants gets its materials' shaders looked up again by name,
// and a material with a "_Mode" float array gets the render queue of its mode (1: 3100,
// 3: 3000, else 2000). Each step is written to the debug log.

#include "platform/scene/Component.h"

namespace Arena {

class ApplyShader : public Engine::Component {
public:
    void OnEnable() override;
};

}  // namespace Arena
