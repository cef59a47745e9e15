#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"

namespace Engine {

namespace {

// The direction key a key code stands for, or -1.
int DirectionKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
        case SDLK_a:
            return static_cast<int>(SdlInput::Key::Left);
        case SDLK_RIGHT:
        case SDLK_d:
            return static_cast<int>(SdlInput::Key::Right);
        case SDLK_DOWN:
        case SDLK_s:
            return static_cast<int>(SdlInput::Key::Down);
        case SDLK_UP:
        case SDLK_w:
            return static_cast<int>(SdlInput::Key::Up);
        default:
            return -1;
    }
}

bool IsLetterKey(SDL_Keycode key) { return key >= SDLK_a && key <= SDLK_z; }

}  // namespace

SdlInput::SdlInput() {
    _subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_subsystem) {
        Log::Warning(std::string("Game controllers unavailable: ") + SDL_GetError());
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
}

SdlInput::~SdlInput() {
    for (const int id : _controllers) {
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(id)) SDL_GameControllerClose(c);
    }
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::OpenController(int deviceIndex) {
    if (!_subsystem || SDL_IsGameController(deviceIndex) == SDL_FALSE) return;
    const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (std::find(_controllers.begin(), _controllers.end(), id) != _controllers.end()) return;
    if (SDL_GameControllerOpen(deviceIndex) == nullptr) {
        Log::Warning(std::string("Cannot open a game controller: ") + SDL_GetError());
        return;
    }
    _controllers.push_back(id);
}

void SdlInput::CloseController(int instanceId) {
    const auto it = std::find(_controllers.begin(), _controllers.end(), instanceId);
    if (it == _controllers.end()) return;
    if (SDL_GameController* c = SDL_GameControllerFromInstanceID(instanceId)) SDL_GameControllerClose(c);
    _controllers.erase(it);
}

Vector2 SdlInput::KeyDirection() const {
    const auto held = [this](Key k) { return _keys[static_cast<int>(k)] ? 1.0F : 0.0F; };
    return Vector2{held(Key::Right) - held(Key::Left), held(Key::Up) - held(Key::Down)}.Normalized();
}

Vector2 SdlInput::StickDirection() const {
    for (const int id : _controllers) {
        SDL_GameController* c = SDL_GameControllerFromInstanceID(id);
        if (c == nullptr) continue;
        const float x = static_cast<float>(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0F;
        // The stick's y grows downward; the game's grows up the screen.
        const float y = -static_cast<float>(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)) / 32767.0F;
        const Vector2 v{std::clamp(x, -1.0F, 1.0F), std::clamp(y, -1.0F, 1.0F)};
        const float m = v.Magnitude();
        if (m < kStickDeadZone) continue;
        // Rescaled so that leaving the dead zone starts from zero.
        return v * (std::min(1.0F, (m - kStickDeadZone) / (1.0F - kStickDeadZone)) / m);
    }
    return {};
}

void SdlInput::Poll(Input& input, double /*realTime*/) {
    // The on-screen keyboard and IME follow the focused text field.
    if (input.TextInputWanted() != _textInput) {
        _textInput = input.TextInputWanted();
        if (_textInput) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    SDL_Event e;
    const float h = static_cast<float>(input.ScreenHeight());
    const float w = static_cast<float>(input.ScreenWidth());
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                input.Quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                _mouseDown = true;
                input.TouchDown({static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (_mouseDown && e.motion.which != SDL_TOUCH_MOUSEID) {
                    input.TouchMove({static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                _mouseDown = false;
                input.TouchUp({static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)});
                break;
            case SDL_FINGERDOWN:
                input.TouchDown({e.tfinger.x * w, h - e.tfinger.y * h}, static_cast<int>(e.tfinger.fingerId));
                break;
            case SDL_FINGERMOTION:
                input.TouchMove({e.tfinger.x * w, h - e.tfinger.y * h}, static_cast<int>(e.tfinger.fingerId));
                break;
            case SDL_FINGERUP:
                input.TouchUp({e.tfinger.x * w, h - e.tfinger.y * h}, static_cast<int>(e.tfinger.fingerId));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keycode key = e.key.keysym.sym;
                const bool down = e.type == SDL_KEYDOWN;
                // While a text field is focused, letters are typing, not walking.
                const bool typing = input.TextInputWanted() && (IsLetterKey(key) || key == SDLK_SPACE);
                if (const int k = DirectionKey(key); k >= 0 && !(typing && down)) _keys[k] = down;
                if (!down || e.key.repeat != 0) break;
                if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) input.PressBack();
                if (key == SDLK_BACKSPACE) input.AddText("\b");
                if (key == SDLK_SPACE && !typing) input.PressAction();
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                OpenController(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                CloseController(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) input.PressBack();
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) input.PressAction();
                break;
            case SDL_TEXTINPUT:
                input.AddText(e.text.text);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                input.Pause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                input.Pause(false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        input.Focus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        input.Focus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!_minimized) input.Pause(true);
                        _minimized = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        if (_minimized) input.Pause(false);
                        _minimized = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        input.SetScreenSize(e.window.data1, e.window.data2);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    const Vector2 keys = KeyDirection();
    input.SetMoveAxis(keys.SqrMagnitude() > 0.0F ? keys : StickDirection());
}

}  // namespace Engine
