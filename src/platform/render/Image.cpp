#include "platform/render/Image.h"

#include <stb_image_write.h>

#include "platform/base/FileWrite.h"

namespace Engine {

Pixel Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 3;
    return {_rgb[i], _rgb[i + 1], _rgb[i + 2]};
}

bool Image::SavePng(const std::string& file, std::string& error) const {
    if (Empty()) {
        error = "nothing to write to " + file;
        return false;
    }
    std::string png;
    const auto append = [](void* into, void* data, int size) {
        static_cast<std::string*>(into)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, _width, _height, 3, _rgb.data(), _width * 3) == 0) {
        error = "cannot encode " + file;
        return false;
    }
    return WriteFileAtomically(file, png, error);
}

}  // namespace Engine
