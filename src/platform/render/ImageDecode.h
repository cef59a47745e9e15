#pragma once
// Decoding a picture file held in memory (PNG, JPEG, BMP, TGA) into an RGB Image.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/Image.h"

namespace Engine {

// The picture in `bytes`, or none when they are not a picture this build can read.
std::optional<Image> DecodeImage(const std::vector<std::uint8_t>& bytes);

}  // namespace Engine
