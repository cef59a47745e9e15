#pragma once
// What the screen widgets hand the renderer each frame: quads in window pixels (origin at
// the bottom-left), each sampling one of two atlases, and the two atlases as pictures in
// memory. Needs no GL. Versions tell the renderer what to upload again; an unchanged
// frame uploads nothing.

#include <cstdint>
#include <vector>

namespace Engine {

// One corner of a quad. Colours are premultiplied RGBA8 (red in the lowest byte).
// `mode` 0 samples the picture atlas; 1 reads the glyph atlas as a distance field, with
// `outline` the outline's width in distance units (0 for none) drawn in `outlineColor`.
// Texture coordinates are in texels of the atlas sampled.
struct OverlayVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    std::uint32_t color = 0;
    std::uint32_t outlineColor = 0;
    float mode = 0;
    float outline = 0;
};

// A picture held in memory: `channels` 4 (premultiplied RGBA) or 1 (a distance field).
struct OverlayTexture {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 0;  // raised whenever the pixels or the size change
};

struct OverlayBatch {
    std::vector<OverlayVertex> vertices;  // four per quad, counter-clockwise
    std::uint64_t version = 0;            // raised whenever the vertices change
    const OverlayTexture* pictures = nullptr;
    const OverlayTexture* glyphs = nullptr;
};

}  // namespace Engine
