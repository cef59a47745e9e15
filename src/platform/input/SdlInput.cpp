#include "platform/input/SdlInput.h"

#include <SDL.h>

namespace Engine {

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
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) input.PressBack();
                if (e.key.keysym.sym == SDLK_BACKSPACE) input.AddText("\b");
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
}

}  // namespace Engine
