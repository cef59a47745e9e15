#pragma once
// What a finished loading job hands back: raw data from a path or address, or a picture.

#include <memory>

#include "platform/render/Image.h"
#include "platform/web/WebResponse.h"

namespace Utils {

class LoadBaseResponce {
public:
    virtual ~LoadBaseResponce() = default;
};

class LoadDataResponce : public LoadBaseResponce {
public:
    explicit LoadDataResponce(std::shared_ptr<const Engine::WebResponse> responce) : Responce(std::move(responce)) {}
    // The finished request: its bytes and text.
    std::shared_ptr<const Engine::WebResponse> Responce;
};

class LoadSpriteResponce : public LoadBaseResponce {
public:
    explicit LoadSpriteResponce(std::shared_ptr<const Engine::Image> responce) : Responce(std::move(responce)) {}
    // The loaded picture; empty when the asset was not a picture.
    std::shared_ptr<const Engine::Image> Responce;
};

}  // namespace Utils
