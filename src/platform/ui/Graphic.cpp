#include "platform/ui/Graphic.h"

namespace Engine::Ui {

void Graphic::SetColor(Color c) {
    if (c == _color) return;
    // Only the alpha is multiplied in at placement; any other change rebuilds the mesh.
    const bool onlyAlpha = c.r == _color.r && c.g == _color.g && c.b == _color.b;
    _color = c;
    if (!onlyAlpha) _meshDirty = true;
    MarkDirty();
}

void Graphic::SetAlpha(float a) {
    Color c = _color;
    c.a = a;
    SetColor(c);
}

void Graphic::SetTint(Color tint) {
    if (tint == _tint) return;
    _tint = tint;
    MarkDirty();
}

void Graphic::SetMeshDirty() {
    _meshDirty = true;
    MarkDirty();
}

const std::vector<MeshVertex>& Graphic::Mesh(const Rect& rect) {
    if (_meshDirty || !(rect == _meshRect)) {
        _mesh.clear();
        BuildMesh(rect, _mesh);
        _meshRect = rect;
        _meshDirty = _rebuildLater;
        _rebuildLater = false;
        ++_builds;
    }
    return _mesh;
}

void Graphic::AddQuad(std::vector<MeshVertex>& out, Rect pos, Rect uv, Color color, float mode, Color outlineColor,
                      float outline) {
    const Vector2 p0 = pos.min;
    const Vector2 p1 = pos.Max();
    // uv.min is the texel at the top-left corner; uv rows grow downwards.
    const Vector2 t0 = uv.min;
    const Vector2 t1 = uv.Max();
    out.push_back({{p0.x, p0.y}, {t0.x, t1.y}, color, outlineColor, mode, outline});
    out.push_back({{p1.x, p0.y}, {t1.x, t1.y}, color, outlineColor, mode, outline});
    out.push_back({{p1.x, p1.y}, {t1.x, t0.y}, color, outlineColor, mode, outline});
    out.push_back({{p0.x, p1.y}, {t0.x, t0.y}, color, outlineColor, mode, outline});
}

}  // namespace Engine::Ui
