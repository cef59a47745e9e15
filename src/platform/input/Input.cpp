#include "platform/input/Input.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/Log.h"

namespace Engine {

int Input::TouchCount() const {
    int n = 0;
    for (const Touch& t : _touches) n += IsClaimed(t.fingerId) ? 0 : 1;
    return n;
}

const Touch& Input::GetTouch(int index) const {
    for (const Touch& t : _touches) {
        if (IsClaimed(t.fingerId)) continue;
        if (index-- == 0) return t;
    }
    throw std::out_of_range("Input::GetTouch: no touch at that index");
}

void Input::ClaimTouch(int fingerId) {
    if (!IsClaimed(fingerId)) _claimed.push_back(fingerId);
}

bool Input::IsClaimed(int fingerId) const {
    return std::find(_claimed.begin(), _claimed.end(), fingerId) != _claimed.end();
}

void Input::BeginFrame() {
    for (const Touch& t : _touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) std::erase(_claimed, t.fingerId);
    }
    std::erase_if(_touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    _backPressed = false;
    _actionPressed = false;
    _text.clear();
}

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : _touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Input::Tell(ScriptEvent::Kind kind, Vector2 position, std::string text, bool flag) {
    if (!_feedListener) return;
    ScriptEvent e;
    e.kind = kind;
    e.position = position;
    e.text = std::move(text);
    e.flag = flag;
    _feedListener(e);
}

void Input::PressBack() {
    Tell(ScriptEvent::Kind::Back);
    _backPressed = true;
}

void Input::SetMoveAxis(Vector2 axis) {
    if (axis.x != _moveAxis.x || axis.y != _moveAxis.y) Tell(ScriptEvent::Kind::Axis, axis);
    _moveAxis = axis;
}

void Input::PressAction() {
    Tell(ScriptEvent::Kind::Action);
    _actionPressed = true;
}

void Input::AddText(const std::string& text) {
    Tell(ScriptEvent::Kind::Text, {}, text);
    _text += text;
}

void Input::Pause(bool paused) {
    Tell(ScriptEvent::Kind::Pause, {}, {}, paused);
    _pause.OnNext(paused);
}

void Input::Focus(bool focused) {
    Tell(ScriptEvent::Kind::Focus, {}, {}, focused);
    _focus.OnNext(focused);
}

void Input::TouchDown(Vector2 position, int fingerId) {
    if (fingerId == 0) Tell(ScriptEvent::Kind::Down, position);
    if (Touch* t = FindTouch(fingerId)) {
        t->deltaPosition = position - t->position;
        t->position = position;
        return;
    }
    _touches.push_back({fingerId, position, {}, TouchPhase::Began});
}

void Input::TouchMove(Vector2 position, int fingerId) {
    Touch* t = FindTouch(fingerId);
    if (t == nullptr) return;
    if (fingerId == 0) Tell(ScriptEvent::Kind::Move, position);
    t->deltaPosition += position - t->position;
    t->position = position;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::TouchUp(Vector2 position, int fingerId) {
    Touch* t = FindTouch(fingerId);
    if (t == nullptr) return;
    if (fingerId == 0) Tell(ScriptEvent::Kind::Up, position);
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void Input::Quit() {
    if (_quitRequested) return;
    Tell(ScriptEvent::Kind::Quit);
    _quitRequested = true;
    _quit.OnNext(Unit{});
}

bool Input::PressWidget(const std::string& path) {
    Tell(ScriptEvent::Kind::Press, {}, path);
    if (_pressHandler && _pressHandler(path)) return true;
    Log::Error("Script: no widget to press at '" + path + "'");
    return false;
}

}  // namespace Engine
