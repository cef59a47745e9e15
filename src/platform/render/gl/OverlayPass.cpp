#include "platform/render/gl/OverlayPass.h"

#include <cstddef>
#include <vector>

namespace Engine::Gl {

OverlayPass::OverlayPass(const std::string& shaderFolder) : _program(Program::Load(shaderFolder, "overlay")) {
    _uScreen = _program.Uniform("uScreen");
    _program.Use();
    glUniform1i(_program.Uniform("uPictures"), 0);
    glUniform1i(_program.Uniform("uGlyphs"), 1);
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, u)));  // NOLINT
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, color)));  // NOLINT
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, outlineColor)));  // NOLINT
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, mode)));  // NOLINT
    glBindVertexArray(0);
}

OverlayPass::~OverlayPass() {
    glDeleteVertexArrays(1, &_vao);
    const GLuint buffers[] = {_vbo, _ibo};
    glDeleteBuffers(2, buffers);
    const GLuint textures[] = {_pictures.id, _glyphs.id};
    glDeleteTextures(2, textures);
}

void OverlayPass::Sync(Texture& t, const OverlayTexture& src) {
    if (t.version == src.version && t.id != 0) return;
    if (t.id == 0) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    const GLint internal = src.channels == 1 ? GL_R8 : GL_RGBA8;
    const GLenum format = src.channels == 1 ? GL_RED : GL_RGBA;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.width != src.width || t.height != src.height) {
        glTexImage2D(GL_TEXTURE_2D, 0, internal, src.width, src.height, 0, format, GL_UNSIGNED_BYTE, src.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.width = src.width;
        t.height = src.height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, src.width, src.height, format, GL_UNSIGNED_BYTE, src.pixels.data());
    }
    t.version = src.version;
}

void OverlayPass::GrowIndices(std::size_t quads) {
    if (quads <= _indexQuads) return;
    std::size_t n = _indexQuads == 0 ? 1024 : _indexQuads;
    while (n < quads) n *= 2;
    std::vector<std::uint32_t> indices(n * 6);
    for (std::size_t q = 0; q < n; ++q) {
        const auto base = static_cast<std::uint32_t>(q * 4);
        const std::uint32_t quad[] = {base, base + 1, base + 2, base + 2, base + 3, base};
        for (std::size_t k = 0; k < 6; ++k) indices[q * 6 + k] = quad[k];
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    _indexQuads = n;
}

void OverlayPass::SyncVertices(const OverlayBatch& batch) {
    if (_lastBatch == &batch && _vertexVersion == batch.version) return;
    _lastBatch = &batch;
    _vertexVersion = batch.version;
    _vertexCount = batch.vertices.size();
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const std::size_t bytes = _vertexCount * sizeof(OverlayVertex);
    if (bytes > _vboCapacity) {
        _vboCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.vertices.data());
}

int OverlayPass::Draw(const OverlayBatch& batch, int width, int height) {
    if (batch.pictures == nullptr || batch.glyphs == nullptr || batch.vertices.empty()) return 0;
    glBindVertexArray(_vao);
    SyncVertices(batch);
    GrowIndices(_vertexCount / 4);
    glActiveTexture(GL_TEXTURE1);
    Sync(_glyphs, *batch.glyphs);
    glActiveTexture(GL_TEXTURE0);
    Sync(_pictures, *batch.pictures);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _glyphs.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _pictures.id);

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    glUniform2f(_uScreen, static_cast<float>(width), static_cast<float>(height));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_vertexCount / 4 * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    return 1;
}

}  // namespace Engine::Gl
