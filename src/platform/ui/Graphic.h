#pragma once
// Base of the drawn widgets (image, text): a colour with alpha, whether it catches touches,
// and a mesh of quads in its rectangle's own space, rebuilt only when something about it
// changed. The widget layer places the mesh on screen, multiplies in the group alpha and
// premultiplies the colours.

#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/ui/Widget.h"

namespace Engine::Ui {

// One corner of a quad in the rectangle's space. `mode` 0 samples the picture atlas, 1 the
// glyph atlas (a distance field, `outline` in distance units).
struct MeshVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
    Color outlineColor;
    float mode = 0;
    float outline = 0;
};

class Graphic : public Widget {
public:
    // Room for one quad from the start: a plain picture first shown in the middle of a match
    // builds its mesh without allocating.
    Graphic() { _mesh.reserve(kQuadVertices); }
    static constexpr std::size_t kQuadVertices = 4;

    [[nodiscard]] Color GetColor() const { return _color; }
    void SetColor(Color c);
    [[nodiscard]] float Alpha() const { return _color.a; }
    void SetAlpha(float a);
    [[nodiscard]] bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    // A colour that multiplies the widget's own (a button's pressed and disabled looks).
    void SetTint(Color tint);
    [[nodiscard]] Color Tint() const { return _tint; }

    // The mesh for this rectangle, rebuilt when the widget or the rectangle changed.
    const std::vector<MeshVertex>& Mesh(const Rect& rect);
    // Asks for the mesh to be rebuilt before it is next drawn.
    void SetMeshDirty();
    // How many times the mesh was built (tests and benchmarks check that nothing is rebuilt).
    [[nodiscard]] std::uint64_t BuildCount() const { return _builds; }

protected:
    void ReserveMesh(std::size_t vertices) { _mesh.reserve(vertices); }

    virtual void BuildMesh(const Rect& rect, std::vector<MeshVertex>& out) = 0;
    static void AddQuad(std::vector<MeshVertex>& out, Rect pos, Rect uv, Color color, float mode = 0,
                        Color outlineColor = {}, float outline = 0);
    // The mesh is incomplete (glyphs still to be baked): build it again next time.
    void RebuildLater() { _rebuildLater = true; }
    void SetInitialColor(Color c) { _color = c; }
    // The colour without its alpha, which is multiplied in when the mesh is placed.
    [[nodiscard]] Color MeshColor() const { return {_color.r, _color.g, _color.b, 1.0F}; }
    void SetInitialRaycast(bool on) { _raycastTarget = on; }

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
    bool _meshDirty = true;
    bool _rebuildLater = false;
    Rect _meshRect;
    std::vector<MeshVertex> _mesh;
    std::uint64_t _builds = 0;
};

}  // namespace Engine::Ui
