#pragma once
// The widget layer of a runtime: lays out every widget tree under its root scaler, routes
// touches to the topmost widget under them (a touch that begins on a control is taken from
// the game's touch reading), and turns the trees into one batch of quads for the renderer:
// rebuilt only on frames where something changed, from meshes cached per widget.
// Also answers scripted presses ("press SCREEN/NAME") and writes the "hud" state dump.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/OverlayBatch.h"
#include "platform/scene/Handle.h"
#include "platform/scene/World.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/Rect.h"
#include "platform/ui/SpriteAtlas.h"

namespace Engine {
class Input;
}

namespace Engine::Ui {

class Canvas;
class SafeArea;
class Selectable;
class InputField;
class RectTransform;

// A widget as the window shows it this frame, for a stand-in player that reads the screen
// rather than the game's state.
struct ShownWidget {
    std::string path;        // object names from the root canvas's object down: "HUD/HomeScreenPanel/Safe/PlayButton"
    std::string_view kind;   // "image", "text", "button", "slider", "input"
    std::string text;        // a text's or a text field's content, else empty
    Rect window;             // bounds in window pixels (origin at the bottom-left)
    float alpha = 0;         // effective: its own times every group above it
    bool pressable = false;  // a control that a touch at the middle of its rectangle would reach and move
};

struct UiFiles {
    std::string font;          // the TrueType font of every text
    std::string pictures;      // folder of the PNG pictures
    std::string pictureSheet;  // nine-slice borders of the pictures (JSON)
};

class UiSystem final : public IWorldListener {
public:
    UiSystem(World& world, Input& input, const UiFiles& files);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    ~UiSystem() override;

    [[nodiscard]] SpriteAtlas& Atlas() { return _atlas; }
    [[nodiscard]] const SpriteAtlas& Atlas() const { return _atlas; }
    [[nodiscard]] GlyphCache& Glyphs() { return *_glyphs; }
    void MarkDirty() { _dirty = true; }

    // Input phase: hands this frame's touches to the widgets under them.
    void ProcessInput();
    // After the frame's logic: lays out and rebuilds the batch when anything changed.
    void Refresh();
    [[nodiscard]] const OverlayBatch& Batch() const { return _batch; }
    // Frames on which the batch was rebuilt (an unchanged frame rebuilds nothing).
    [[nodiscard]] std::uint64_t Rebuilds() const { return _rebuilds; }

    // Presses the first active control named by "SCREEN/NAME" (see the automation contract).
    bool PressPath(const std::string& path);
    // The control that a touch at this window point would reach, or null.
    [[nodiscard]] Selectable* HitTest(Vector2 screenPoint);
    // JSON array: every widget under each root with its path, kind, text, active and drawn
    // flags, effective alpha, interactable flag and rectangle in reference pixels.
    [[nodiscard]] std::string DumpHud();
    // Every drawn widget and every control a touch would reach, in draw order (the top last).
    void ShownWidgets(std::vector<ShownWidget>& out);
    // The rectangle of a widget in reference pixels of its root ([x, y] of the lower-left
    // corner from the root's lower-left, and the size), as laid out on the last refresh.
    [[nodiscard]] Rect ReferenceRect(const RectTransform& rect);

    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    void AddSafeArea(SafeArea& s);
    void RemoveSafeArea(SafeArea& s);
    // The focused text field (one at most).
    void SetFocus(InputField* field);

    void OnComponentAdded(Component& c) override;
    void OnComponentDestroyed(Component& c) override;
    void OnActiveChanged(GameObject& o) override;
    void OnComponentEnabledChanged(Component& c) override;
    void OnParentChanged(GameObject& o) override;

private:
    struct Node {
        RectTransform* rect = nullptr;
        int parent = -1;
        Affine2 world;
        Rect local;
        float alpha = 1;
        float scale = 1;  // window pixels per reference pixel
        bool interactable = true;
        bool blocks = true;
        std::uint32_t version = 0;
    };
    struct Pointer {
        int fingerId = 0;
        Ref<Selectable> target;
    };

    [[nodiscard]] bool Changed() const;
    void Rebuild();
    void Walk(RectTransform& rect, int parent, const Rect& parentRect, const Affine2& parentWorld, float scale);
    void AppendMesh(const Node& node);
    [[nodiscard]] int NodeOf(const Selectable& s) const;
    [[nodiscard]] Rect Bounds(const Node& n, float unit) const;
    [[nodiscard]] int HitNode(Vector2 screenPoint) const;
    void PointerBegan(int fingerId, Vector2 position);
    void PointerMoved(Pointer& p, Vector2 position, bool ended);
    [[nodiscard]] static bool Relevant(const GameObject& o);

    World& _world;
    Input& _input;
    SpriteAtlas _atlas;
    std::unique_ptr<GlyphCache> _glyphs;
    std::vector<Canvas*> _canvases;
    std::vector<SafeArea*> _safeAreas;
    std::vector<Node> _nodes;
    std::vector<Pointer> _pointers;
    OverlayBatch _batch;
    Ref<InputField> _focus;
    bool _dirty = true;
    bool _nodesStale = true;
    int _screenW = 0;
    int _screenH = 0;
    SafeInsets _insets;
    std::uint64_t _rebuilds = 0;
};

}  // namespace Engine::Ui
