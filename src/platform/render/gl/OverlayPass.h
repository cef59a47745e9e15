#pragma once
// Internal to the renderer (includes GL): draws an OverlayBatch over the frame in one call,
// both atlases bound at once, with premultiplied alpha. Uploads only what changed.

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>

#include "platform/render/OverlayBatch.h"
#include "platform/render/gl/GlProgram.h"

namespace Engine::Gl {

class OverlayPass {
public:
    explicit OverlayPass(const std::string& shaderFolder);
    OverlayPass(const OverlayPass&) = delete;
    OverlayPass& operator=(const OverlayPass&) = delete;
    ~OverlayPass();

    // Returns the number of draw calls made (0 or 1).
    int Draw(const OverlayBatch& batch, int width, int height);

private:
    struct Texture {
        GLuint id = 0;
        std::uint64_t version = ~0ULL;
        int width = 0;
        int height = 0;
    };
    static void Sync(Texture& t, const OverlayTexture& src);
    void SyncVertices(const OverlayBatch& batch);
    void GrowIndices(std::size_t quads);

    Program _program;
    GLint _uScreen = -1;
    GLuint _vao = 0;
    GLuint _vbo = 0;
    GLuint _ibo = 0;
    std::size_t _vboCapacity = 0;
    std::size_t _indexQuads = 0;
    std::size_t _vertexCount = 0;
    std::uint64_t _vertexVersion = ~0ULL;
    const void* _lastBatch = nullptr;
    Texture _pictures;
    Texture _glyphs;
};

}  // namespace Engine::Gl
