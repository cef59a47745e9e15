#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/StateDump.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Engine::Ui {
namespace {

std::uint32_t Pack(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
    return byte(r) | (byte(g) << 8U) | (byte(b) << 16U) | (byte(a) << 24U);
}

// Premultiplied and packed, with the colour's own alpha times `alpha`.
std::uint32_t Premultiplied(Color c, float alpha) {
    const float a = c.a * alpha;
    return Pack(c.r * a, c.g * a, c.b * a, a);
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

std::string Round(float v) {
    const double r = std::round(static_cast<double>(v) * 10.0) / 10.0;
    std::string s = std::to_string(r);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

}  // namespace

UiSystem::UiSystem(World& world, Input& input, const UiFiles& files)
    : _world(world), _input(input), _glyphs(std::make_unique<GlyphCache>(files.font)) {
    if (!files.pictures.empty()) _atlas.LoadFolder(files.pictures, files.pictureSheet);
    _batch.pictures = &_atlas.Texture();
    _batch.glyphs = &_glyphs->Texture();
    _nodes.reserve(256);
    _batch.vertices.reserve(4096);
    _world.AddListener(this);
}

UiSystem::~UiSystem() {
    _world.RemoveListener(this);
    // Widgets that outlive the layer (destroyed with the world) must find it gone.
    if (_world.TryGetSystem<UiSystem>() == this) _world.SetSystem<UiSystem>(nullptr);
}

bool UiSystem::Relevant(const GameObject& o) { return o.GetComponent<RectTransform>() != nullptr; }

void UiSystem::OnComponentAdded(Component& c) {
    if (dynamic_cast<Widget*>(&c) != nullptr || dynamic_cast<RectTransform*>(&c) != nullptr) _dirty = true;
}

void UiSystem::OnComponentDestroyed(Component& c) {
    if (dynamic_cast<Widget*>(&c) == nullptr && dynamic_cast<RectTransform*>(&c) == nullptr) return;
    _dirty = true;
    _nodesStale = true;
    std::erase(_canvases, static_cast<Canvas*>(dynamic_cast<Canvas*>(&c)));
}

void UiSystem::OnActiveChanged(GameObject& o) {
    if (Relevant(o)) _dirty = true;
}

void UiSystem::OnComponentEnabledChanged(Component& c) {
    if (dynamic_cast<Widget*>(&c) != nullptr) _dirty = true;
}

void UiSystem::OnParentChanged(GameObject& o) {
    if (Relevant(o)) {
        _dirty = true;
        _nodesStale = true;
    }
}

void UiSystem::AddCanvas(Canvas& c) {
    if (std::find(_canvases.begin(), _canvases.end(), &c) == _canvases.end()) _canvases.push_back(&c);
    _dirty = true;
}

void UiSystem::RemoveCanvas(Canvas& c) {
    std::erase(_canvases, &c);
    _dirty = true;
    _nodesStale = true;
}

void UiSystem::AddSafeArea(SafeArea& s) {
    if (std::find(_safeAreas.begin(), _safeAreas.end(), &s) == _safeAreas.end()) _safeAreas.push_back(&s);
    _dirty = true;
}

void UiSystem::RemoveSafeArea(SafeArea& s) { std::erase(_safeAreas, &s); }

void UiSystem::SetFocus(InputField* field) {
    InputField* old = _focus.Get();
    _focus = field;
    if (old != nullptr && old != field) old->Unfocus();
}

bool UiSystem::Changed() const {
    if (_dirty || _nodesStale) return true;
    if (_input.ScreenWidth() != _screenW || _input.ScreenHeight() != _screenH || !(_input.SafeArea() == _insets)) {
        return true;
    }
    for (const Node& n : _nodes) {
        if (n.rect->transform().Version() != n.version) return true;
    }
    return false;
}

void UiSystem::Refresh() {
    if (_glyphs->NewFrame()) _dirty = true;  // glyphs put off last frame can be baked now
    if (Changed()) Rebuild();
    _glyphs->BakeAhead();
}

void UiSystem::Rebuild() {
    _dirty = false;
    _nodesStale = false;
    _screenW = _input.ScreenWidth();
    _screenH = _input.ScreenHeight();
    _insets = _input.SafeArea();
    const auto w = static_cast<float>(_screenW);
    const auto h = static_cast<float>(_screenH);
    for (SafeArea* s : _safeAreas) s->Apply(w, h, _insets);
    // Insertion sort: stable, and unlike std::stable_sort it never allocates.
    for (std::size_t i = 1; i < _canvases.size(); ++i) {
        for (std::size_t j = i; j > 0 && _canvases[j]->SortOrder() < _canvases[j - 1]->SortOrder(); --j) {
            std::swap(_canvases[j], _canvases[j - 1]);
        }
    }
    _nodes.clear();
    _batch.vertices.clear();
    for (Canvas* c : _canvases) {
        RectTransform& root = c->Layout();
        if (root.ParentRect() != nullptr || !c->IsActiveAndEnabled() || c->gameObject().IsDestroyed()) continue;
        const float scale = c->ScaleFor(w, h);
        const Vector2 size{w / scale, h / scale};
        if (!(root.SizeDelta() == size)) root.SetSizeDelta(size);
        const Affine2 screen = Affine2::Compose({w * 0.5F, h * 0.5F}, 0, {scale, scale});
        Walk(root, -1, Rect{}, screen, scale);
    }
    // Changes made while laying out (the roots' sizes) are part of this build.
    _dirty = false;
    ++_batch.version;
    ++_rebuilds;
}

void UiSystem::Walk(RectTransform& rect, int parent, const Rect& parentRect, const Affine2& parentWorld, float scale) {
    GameObject& o = rect.gameObject();
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    Node n;
    n.rect = &rect;
    n.parent = parent;
    n.scale = scale;
    n.world = parentWorld * rect.LocalMatrix(parentRect);
    n.local = rect.RectIn(parentRect);
    n.version = rect.transform().Version();
    if (parent >= 0) {
        const Node& p = _nodes[static_cast<std::size_t>(parent)];
        n.alpha = p.alpha;
        n.interactable = p.interactable;
        n.blocks = p.blocks;
    }
    if (const CanvasGroup* g = rect.GetGroup(); g != nullptr && g->IsActiveAndEnabled()) {
        n.alpha *= g->Alpha();
        n.interactable = n.interactable && g->Interactable();
        n.blocks = n.blocks && g->BlocksRaycasts() && g->Alpha() > 0;
    }
    if (n.alpha <= 0) n.blocks = false;
    if (Selectable* s = rect.GetSelectable()) {
        s->SetGroupAllows(n.interactable);
        s->SetReachable(n.blocks);
    }
    const int index = static_cast<int>(_nodes.size());
    _nodes.push_back(n);
    AppendMesh(n);
    const Rect own = n.local;
    const Affine2 world = n.world;
    for (Transform* child : o.Transform().Children()) {
        if (RectTransform* r = child->Owner().GetComponent<RectTransform>()) Walk(*r, index, own, world, scale);
    }
}

void UiSystem::AppendMesh(const Node& node) {
    Graphic* g = node.rect->GetGraphic();
    if (g == nullptr || !g->IsActiveAndEnabled()) return;
    const float alpha = node.alpha * g->Alpha();
    if (alpha <= 0.0F) return;
    const Color tint = g->Tint();
    for (const MeshVertex& v : g->Mesh(node.local)) {
        const Vector2 p = node.world.Apply(v.position);
        OverlayVertex& out = _batch.vertices.emplace_back();
        out.x = p.x;
        out.y = p.y;
        out.u = v.uv.x;
        out.v = v.uv.y;
        out.color = Premultiplied(Times(v.color, tint), alpha);
        out.outlineColor = Premultiplied(v.outlineColor, alpha * tint.a);
        out.mode = v.mode;
        out.outline = v.outline;
    }
}

int UiSystem::HitNode(Vector2 screenPoint) const {
    for (int i = static_cast<int>(_nodes.size()) - 1; i >= 0; --i) {
        const Node& n = _nodes[static_cast<std::size_t>(i)];
        if (!n.blocks) continue;
        const Graphic* g = n.rect->GetGraphic();
        const bool target =
            (g != nullptr && g->IsActiveAndEnabled() && g->RaycastTarget()) || n.rect->GetSelectable() != nullptr;
        if (!target) continue;
        if (n.local.Contains(n.world.Inverse().Apply(screenPoint))) return i;
    }
    return -1;
}

Selectable* UiSystem::HitTest(Vector2 screenPoint) {
    Refresh();
    for (int i = HitNode(screenPoint); i >= 0; i = _nodes[static_cast<std::size_t>(i)].parent) {
        Selectable* s = _nodes[static_cast<std::size_t>(i)].rect->GetSelectable();
        if (s != nullptr && s->IsActiveAndEnabled()) return s;
    }
    return nullptr;
}

int UiSystem::NodeOf(const Selectable& s) const {
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        if (_nodes[i].rect == &s.Layout()) return static_cast<int>(i);
    }
    return -1;
}

void UiSystem::PointerBegan(int fingerId, Vector2 position) {
    Selectable* s = HitTest(position);
    InputField* focused = _focus.Get();
    if (focused != nullptr && focused != s) focused->Unfocus();
    if (s == nullptr) return;
    _input.ClaimTouch(fingerId);
    _pointers.push_back({fingerId, Ref<Selectable>(s)});
    if (!s->IsInteractable()) return;
    const int i = NodeOf(*s);
    if (i < 0) return;
    const Node& n = _nodes[static_cast<std::size_t>(i)];
    s->OnPointerDown(n.world.Inverse().Apply(position), n.local);
}

void UiSystem::PointerMoved(Pointer& p, Vector2 position, bool ended) {
    Selectable* s = p.target.Get();
    if (s == nullptr || !s->IsInteractable()) return;
    const int i = NodeOf(*s);
    if (i < 0) {
        if (ended) s->OnPointerUp({}, {}, false);
        return;
    }
    const Node& n = _nodes[static_cast<std::size_t>(i)];
    const Vector2 local = n.world.Inverse().Apply(position);
    const bool inside = n.blocks && n.local.Contains(local);
    if (ended) {
        s->OnPointerUp(local, n.local, inside);
    } else {
        s->OnPointerMove(local, n.local, inside);
    }
}

void UiSystem::ProcessInput() {
    Refresh();
    for (int k = 0; k < _input.RawTouchCount(); ++k) {
        const Touch& t = _input.RawTouch(k);
        if (t.phase == TouchPhase::Began) {
            PointerBegan(t.fingerId, t.position);
            continue;
        }
        auto it = std::find_if(_pointers.begin(), _pointers.end(),
                               [&](const Pointer& p) { return p.fingerId == t.fingerId; });
        if (it == _pointers.end()) continue;
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (t.phase == TouchPhase::Moved || ended) PointerMoved(*it, t.position, t.phase == TouchPhase::Ended);
        if (ended) _pointers.erase(it);
    }
}

bool UiSystem::PressPath(const std::string& path) {
    Refresh();
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= path.size()) return false;
    const std::string_view screen(path.data(), slash);
    const std::string_view rest(path.data() + slash + 1, path.size() - slash - 1);
    const std::string_view name = rest.substr(rest.rfind('/') == std::string_view::npos ? 0 : rest.rfind('/') + 1);
    // Draw order: the first active screen of that name, then its first active control of that name.
    for (const Node& screenNode : _nodes) {
        if (screenNode.rect->gameObject().Name() != screen) continue;
        for (const Node& n : _nodes) {
            if (n.rect->gameObject().Name() != name || !n.rect->transform().IsChildOf(screenNode.rect->transform())) {
                continue;
            }
            Selectable* s = n.rect->GetSelectable();
            if (s != nullptr && s->IsActiveAndEnabled() && s->Press()) return true;
        }
    }
    return false;
}

Rect UiSystem::Bounds(const Node& n, float unit) const {
    const Vector2 corners[4] = {
        n.local.min, {n.local.Max().x, n.local.min.y}, n.local.Max(), {n.local.min.x, n.local.Max().y}};
    Vector2 lo{1e30F, 1e30F};
    Vector2 hi{-1e30F, -1e30F};
    for (const Vector2 c : corners) {
        const Vector2 p = n.world.Apply(c) / unit;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi - lo};
}

Rect UiSystem::ReferenceRect(const RectTransform& rect) {
    Refresh();
    for (const Node& n : _nodes) {
        if (n.rect == &rect) return Bounds(n, n.scale);
    }
    return {};
}

void UiSystem::ShownWidgets(std::vector<ShownWidget>& out) {
    Refresh();
    out.clear();
    for (const Node& n : _nodes) {
        const Graphic* g = n.rect->GetGraphic();
        Selectable* s = n.rect->GetSelectable();
        const float alpha = n.alpha * (g != nullptr ? g->Alpha() : 1.0F);
        const bool drawn = g != nullptr && g->IsActiveAndEnabled() && alpha > 0;
        const Rect box = Bounds(n, 1.0F);
        const bool pressable =
            s != nullptr && s->IsInteractable() && n.blocks && HitTest(box.min + box.size * 0.5F) == s;
        if (!drawn && !pressable) continue;
        ShownWidget& w = out.emplace_back();
        for (int i = static_cast<int>(&n - _nodes.data()); i >= 0; i = _nodes[static_cast<std::size_t>(i)].parent) {
            const std::string& name = _nodes[static_cast<std::size_t>(i)].rect->gameObject().Name();
            w.path = w.path.empty() ? name : name + "/" + w.path;
        }
        w.kind = s != nullptr ? s->Kind() : dynamic_cast<const Text*>(g) != nullptr ? "text" : "image";
        if (const auto* t = dynamic_cast<const Text*>(g)) w.text = t->Value();
        if (const auto* f = dynamic_cast<const InputField*>(s)) w.text = f->Value();
        w.window = box;
        w.alpha = alpha;
        w.pressable = pressable;
    }
}

std::string UiSystem::DumpHud() {
    Refresh();
    std::string out = "[";
    bool first = true;
    for (const Canvas* c : _canvases) {
        const Transform& root = c->transform();
        std::vector<RectTransform*> all;
        c->gameObject().GetComponentsInChildren<RectTransform>(all, true);
        for (RectTransform* r : all) {
            if (r == &c->Layout()) continue;
            const Graphic* g = r->GetGraphic();
            const Selectable* s = r->GetSelectable();
            const CanvasGroup* group = r->GetGroup();
            if (g == nullptr && s == nullptr && group == nullptr) continue;
            std::string path;
            for (const Transform* t = &r->transform(); t != nullptr && t != &root; t = t->Parent()) {
                path = path.empty() ? t->Owner().Name() : t->Owner().Name() + "/" + path;
            }
            const char* kind = s != nullptr                              ? nullptr
                               : dynamic_cast<const Text*>(g) != nullptr ? "text"
                               : g != nullptr                            ? "image"
                                                                         : "group";
            std::string text = "null";
            if (const auto* t = dynamic_cast<const Text*>(g)) text = StateDump::Quote(t->Value());
            if (const auto* f = dynamic_cast<const InputField*>(s)) text = StateDump::Quote(f->Value());
            const int i = [&] {
                for (std::size_t k = 0; k < _nodes.size(); ++k) {
                    if (_nodes[k].rect == r) return static_cast<int>(k);
                }
                return -1;
            }();
            const bool active = r->gameObject().ActiveInHierarchy() && i >= 0;
            const float alpha = i >= 0 ? _nodes[static_cast<std::size_t>(i)].alpha : 0.0F;
            const bool drawn = active && g != nullptr && g->IsActiveAndEnabled() && alpha * g->Alpha() > 0;
            const bool interactable =
                active && s != nullptr && s->IsInteractable() && _nodes[static_cast<std::size_t>(i)].blocks;
            const Rect box = active ? ReferenceRect(*r) : Rect{};
            out += first ? "" : ",";
            first = false;
            out += "{\"path\":" + StateDump::Quote(path) + ",\"kind\":\"" +
                   (kind != nullptr ? std::string(kind) : std::string(s->Kind())) + "\",\"text\":" + text +
                   ",\"active\":" + (active ? "true" : "false") + ",\"drawn\":" + (drawn ? "true" : "false") +
                   ",\"alpha\":" + Round(alpha * (g != nullptr ? g->Alpha() : 1.0F)) +
                   ",\"interactable\":" + (interactable ? "true" : "false") + ",\"rect\":[" + Round(box.min.x) + "," +
                   Round(box.min.y) + "," + Round(box.size.x) + "," + Round(box.size.y) + "]}";
        }
    }
    return out + "]";
}

}  // namespace Engine::Ui
