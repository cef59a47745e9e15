#include "platform/render/ImageDecode.h"

#include <stb_image.h>

#include <cstring>
#include <limits>

namespace Engine {

std::optional<Image> DecodeImage(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 3);
    if (pixels == nullptr) return std::nullopt;
    Image image(width, height);
    std::memcpy(image.Data().data(), pixels, image.Data().size());
    stbi_image_free(pixels);
    return image;
}

}  // namespace Engine
