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

void Input::TouchDown(Vector2 position, int fingerId) {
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
    t->deltaPosition += position - t->position;
    t->position = position;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::TouchUp(Vector2 position, int fingerId) {
    Touch* t = FindTouch(fingerId);
    if (t == nullptr) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void Input::Quit() {
    if (_quitRequested) return;
    _quitRequested = true;
    _quit.OnNext(Unit{});
}

bool Input::PressWidget(const std::string& path) {
    if (_pressHandler && _pressHandler(path)) return true;
    Log::Error("Script: no widget to press at '" + path + "'");
    return false;
}

}  // namespace Engine
