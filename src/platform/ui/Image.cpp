#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/base/Errors.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/FieldReader.h"
#include "platform/ui/UiSystem.h"

namespace Engine::Ui {
namespace {

// Cuts the quads of `out` from `first` on at x = `limit`, keeping the side given.
void ClipX(std::vector<MeshVertex>& out, std::size_t first, float limit, bool keepLeft) {
    for (std::size_t q = first; q + 3 < out.size(); q += 4) {
        MeshVertex& left0 = out[q];
        MeshVertex& right0 = out[q + 1];
        MeshVertex& right1 = out[q + 2];
        MeshVertex& left1 = out[q + 3];
        const float x0 = left0.position.x;
        const float x1 = right0.position.x;
        const float span = x1 - x0;
        const float cut = std::clamp(limit, x0, x1);
        const float t = span > 0 ? (cut - x0) / span : 0.0F;
        const float u = left0.uv.x + (right0.uv.x - left0.uv.x) * t;
        if (keepLeft) {
            right0.position.x = right1.position.x = cut;
            right0.uv.x = right1.uv.x = u;
        } else {
            left0.position.x = left1.position.x = cut;
            left0.uv.x = left1.uv.x = u;
        }
    }
}

}  // namespace

void Image::Def::Read(const FieldReader& r) {
    where = r.File() + ": object '" + (r.ObjectPath().empty() ? std::string("(root)") : r.ObjectPath()) + "'";
    r.Read("sprite", sprite);
    r.Read("color", color);
    std::string t = "simple";
    r.Read("imageType", t);
    if (t == "simple") {
        type = ImageType::Simple;
    } else if (t == "sliced") {
        type = ImageType::Sliced;
    } else if (t == "filled") {
        type = ImageType::Filled;
    } else {
        r.Fail("imageType", "expected \"simple\", \"sliced\" or \"filled\"");
    }
    r.Read("fillAmount", fillAmount);
    if (fillAmount < 0 || fillAmount > 1) r.Fail("fillAmount", "expected a fraction in [0, 1]");
    std::string origin = "left";
    r.Read("fillOrigin", origin);
    if (origin != "left" && origin != "right") r.Fail("fillOrigin", "expected \"left\" or \"right\"");
    fillFromRight = origin == "right";
    r.Read("sliced", slicedFill);
    r.Read("borderScale", borderScale);
    if (borderScale <= 0) r.Fail("borderScale", "expected a positive number");
    r.Read("raycastTarget", raycastTarget);
}

void Image::Configure(const Def& def, TemplateContext& ctx) {
    SetInitialColor(def.color);
    SetInitialRaycast(def.raycastTarget);
    _type = def.type;
    _fill = def.fillAmount;
    _fromRight = def.fillFromRight;
    _slicedFill = def.slicedFill || def.type == ImageType::Sliced;
    _borderScale = def.borderScale;
    _sprite = SpriteAtlas::kWhite;
    if (def.sprite.empty()) return;
    auto* ui = ctx.Root().GetWorld().TryGetSystem<UiSystem>();
    const int id = ui != nullptr ? ui->Atlas().Find(def.sprite) : -1;
    if (id < 0 && ui != nullptr)
        throw AssetError(def.where + ": field 'sprite': no picture named '" + def.sprite + "'");
    if (id >= 0) _sprite = id;
}

const std::string& Image::SpriteName() const {
    static const std::string kNone;
    const UiSystem* ui = System();
    return ui != nullptr ? ui->Atlas().Get(_sprite).name : kNone;
}

void Image::SetSprite(int id) {
    if (id == _sprite) return;
    _sprite = id;
    SetMeshDirty();
}

bool Image::SetSprite(std::string_view name) {
    UiSystem* ui = System();
    const int id = ui != nullptr ? ui->Atlas().Find(name) : -1;
    if (id < 0) return false;
    SetSprite(id);
    return true;
}

void Image::SetFillAmount(float amount) {
    amount = std::clamp(amount, 0.0F, 1.0F);
    if (amount == _fill) return;
    _fill = amount;
    SetMeshDirty();
}

void Image::SetType(ImageType type) {
    if (type == _type) return;
    _type = type;
    if (type == ImageType::Sliced) _slicedFill = true;
    SetMeshDirty();
}

void Image::BuildSliced(const Rect& rect, std::vector<MeshVertex>& out) const {
    const Sprite& s = System()->Atlas().Get(_sprite);
    const Color c = MeshColor();
    // Borders shrink together when the rectangle is smaller than both of them.
    float l = s.border[0] * _borderScale;
    float b = s.border[1] * _borderScale;
    float r = s.border[2] * _borderScale;
    float t = s.border[3] * _borderScale;
    const float fitX = l + r > rect.size.x && l + r > 0 ? rect.size.x / (l + r) : 1.0F;
    const float fitY = b + t > rect.size.y && b + t > 0 ? rect.size.y / (b + t) : 1.0F;
    l *= fitX;
    r *= fitX;
    b *= fitY;
    t *= fitY;
    const float xs[4] = {rect.min.x, rect.min.x + l, rect.Max().x - r, rect.Max().x};
    const float ys[4] = {rect.min.y, rect.min.y + b, rect.Max().y - t, rect.Max().y};
    const float us[4] = {s.x, s.x + s.border[0], s.x + s.width - s.border[2], s.x + s.width};
    // Texel rows grow downwards: the top of the picture is s.y.
    const float vs[4] = {s.y + s.height, s.y + s.height - s.border[1], s.y + s.border[3], s.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect pos{{xs[col], ys[row]}, {xs[col + 1] - xs[col], ys[row + 1] - ys[row]}};
            if (pos.size.x <= 0 || pos.size.y <= 0) continue;
            const Rect uv{{us[col], vs[row + 1]}, {us[col + 1] - us[col], vs[row] - vs[row + 1]}};
            AddQuad(out, pos, uv, c);
        }
    }
}

void Image::BuildMesh(const Rect& rect, std::vector<MeshVertex>& out) {
    if (System() == nullptr) return;
    const std::size_t first = out.size();
    const Sprite& s = System()->Atlas().Get(_sprite);
    if (_slicedFill && _sprite != SpriteAtlas::kWhite) {
        BuildSliced(rect, out);
    } else {
        AddQuad(out, rect, Rect{{s.x, s.y}, {s.width, s.height}}, MeshColor());
    }
    if (_type != ImageType::Filled || _fill >= 1.0F) return;
    if (_fromRight) {
        ClipX(out, first, rect.Max().x - rect.size.x * _fill, false);
    } else {
        ClipX(out, first, rect.min.x + rect.size.x * _fill, true);
    }
}

}  // namespace Engine::Ui
