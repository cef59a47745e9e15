#include "arena/CameraResizer.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace Arena {

float CameraResizer::SizeFor(int width, int height) {
    if (width <= 0 || height <= 0) return kReferenceSize;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (aspect >= kReferenceAspect) return kReferenceSize;
    return kReferenceAspect / aspect * kReferenceSize;
}

void CameraResizer::Start() {
    Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    if (camera == nullptr || _input == nullptr) return;
    camera->SetOrthographicSize(SizeFor(_input->ScreenWidth(), _input->ScreenHeight()));
}

}  // namespace Arena
