#pragma once
// What the game reads of input each frame: the touches (the mouse counts as one touch on
// desktop), the back key (Escape or a controller's back button on desktop), the direction held
// on the keys or a controller's stick and its action button, text typed this frame, the screen's size and
// orientation, and the application's pause, focus and quit notifications. Positions are in
// screen pixels with the origin at the bottom-left corner.

#include <functional>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/reactive/Observable.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// The screen's unsafe margins in pixels (notches, rounded corners).
struct SafeInsets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    constexpr bool operator==(const SafeInsets&) const = default;
};

// One input as it was fed in: a touch, a key, typed text, a widget press or an application
// notification, at a time in seconds of real time since start.
struct ScriptEvent {
    enum class Kind { Down, Move, Up, Back, Text, Press, Pause, Focus, Quit, Axis, Action };
    double time = 0.0;
    Kind kind = Kind::Down;
    Vector2 position;
    std::string text;
    bool flag = false;
};

class Input {
public:
    // The touches that no widget took (a touch that begins on a button, slider, text field
    // or tap-catching backdrop belongs to that widget and is left out here).
    [[nodiscard]] int TouchCount() const;
    [[nodiscard]] const Touch& GetTouch(int index) const;
    // Every touch, those of widgets included (the widget layer reads these).
    [[nodiscard]] int RawTouchCount() const { return static_cast<int>(_touches.size()); }
    [[nodiscard]] const Touch& RawTouch(int index) const { return _touches.at(static_cast<std::size_t>(index)); }
    // Gives a touch to a widget until it ends.
    void ClaimTouch(int fingerId);
    [[nodiscard]] bool IsClaimed(int fingerId) const;
    [[nodiscard]] bool BackPressed() const { return _backPressed; }
    // The direction held on the arrow keys, WASD or a controller's left stick: x right, y up
    // the screen, length 0 to 1 (zero while nothing is held).
    [[nodiscard]] Vector2 MoveAxis() const { return _moveAxis; }
    // The action button (Space, or a controller's A) went down this frame.
    [[nodiscard]] bool ActionPressed() const { return _actionPressed; }
    // Text typed during this frame.
    [[nodiscard]] const std::string& TextEntered() const { return _text; }
    [[nodiscard]] int ScreenWidth() const { return _width; }
    [[nodiscard]] int ScreenHeight() const { return _height; }
    [[nodiscard]] SafeInsets SafeArea() const { return _safeArea; }
    void SetSafeArea(SafeInsets insets) { _safeArea = insets; }
    // Whether a text field wants typed text (the phone's keyboard shows while it does).
    [[nodiscard]] bool TextInputWanted() const { return _textWanted; }
    void SetTextInputWanted(bool wanted) { _textWanted = wanted; }
    [[nodiscard]] ScreenOrientation Orientation() const {
        return _width > _height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    }

    [[nodiscard]] Observable<bool> OnApplicationPause() { return _pause.AsObservable(); }
    [[nodiscard]] Observable<bool> OnApplicationFocus() { return _focus.AsObservable(); }
    [[nodiscard]] Observable<Unit> OnApplicationQuit() { return _quit.AsObservable(); }
    [[nodiscard]] bool QuitRequested() const { return _quitRequested; }

    // --- fed by an input source ---
    // Ends the previous frame's transitions: ended touches go, began/moved become stationary.
    void BeginFrame();
    void TouchDown(Vector2 position, int fingerId = 0);
    void TouchMove(Vector2 position, int fingerId = 0);
    void TouchUp(Vector2 position, int fingerId = 0);
    void PressBack();
    // The keys' or a controller stick's walk direction (x right, y up, length up to 1).
    void SetMoveAxis(Vector2 axis);
    void PressAction();
    void AddText(const std::string& text);
    void SetScreenSize(int width, int height) {
        _width = width;
        _height = height;
    }
    void Pause(bool paused);
    void Focus(bool focused);
    void Quit();
    // A press of a widget named by its path; the widget layer installs the handler.
    using PressHandler = std::function<bool(const std::string& path)>;
    void SetPressHandler(PressHandler handler) { _pressHandler = std::move(handler); }
    bool PressWidget(const std::string& path);
    // Told of every input fed in, before it takes effect (a recording listens here; the
    // event's time is left at 0 for the listener to stamp). Null stops it.
    using FeedListener = std::function<void(const ScriptEvent&)>;
    void SetFeedListener(FeedListener listener) { _feedListener = std::move(listener); }

private:
    Touch* FindTouch(int fingerId);
    void Tell(ScriptEvent::Kind kind, Vector2 position = {}, std::string text = {}, bool flag = false);

    std::vector<Touch> _touches;
    std::vector<int> _claimed;
    SafeInsets _safeArea;
    bool _textWanted = false;
    bool _backPressed = false;
    bool _actionPressed = false;
    Vector2 _moveAxis;
    std::string _text;
    int _width = 1080;
    int _height = 1920;
    bool _quitRequested = false;
    Subject<bool> _pause;
    Subject<bool> _focus;
    Subject<Unit> _quit;
    PressHandler _pressHandler;
    FeedListener _feedListener;
};

// Fills Input once per frame, before anything reads it.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    virtual void Poll(Input& input, double realTime) = 0;
};

}  // namespace Engine
