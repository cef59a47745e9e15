// The arrow keys and a game controller's stick walk the same path as a finger, through SDL's
// own event queue (a virtual controller stands in for a real one).

#include <SDL.h>

#include <functional>
#include <utility>

#include "PlayerFixture.h"
#include "platform/input/SdlInput.h"

namespace {

using namespace PlayerTesting;

// A finger drags right and lifts, drags up and lifts, then taps twice to stop.
constexpr const char* kTouchPath =
    "0.5 down 500 500\n0.55 move 580 500\n1.05 up 580 500\n"
    "2.0 down 500 500\n2.05 move 500 580\n2.55 up 500 580\n"
    "3.5 down 100 100\n3.55 up 100 100\n3.7 down 100 100\n3.75 up 100 100\n";

using Step = std::pair<double, std::function<void()>>;

// SDL input whose events are pushed when their time comes, as a player would make them.
class TimedSdlInput final : public Engine::IInputSource {
public:
    explicit TimedSdlInput(std::vector<Step> steps) : _steps(std::move(steps)) {}
    void Poll(Engine::Input& input, double realTime) override {
        while (_next < _steps.size() && _steps[_next].first <= realTime + 1e-9) _steps[_next++].second();
        _sdl.Poll(input, realTime);
    }

private:
    Engine::SdlInput _sdl;
    std::vector<Step> _steps;
    std::size_t _next = 0;
};

void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

std::vector<Step> KeyboardPath(SDL_Keycode right, SDL_Keycode up) {
    return {{0.55, [=] { PushKey(right, true); }},    {1.05, [=] { PushKey(right, false); }},
            {2.05, [=] { PushKey(up, true); }},       {2.55, [=] { PushKey(up, false); }},
            {3.5, [] { PushKey(SDLK_SPACE, true); }}, {3.55, [] { PushKey(SDLK_SPACE, false); }},
            {3.7, [] { PushKey(SDLK_SPACE, true); }}, {3.75, [] { PushKey(SDLK_SPACE, false); }}};
}

struct VirtualController {
    VirtualController() {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index >= 0) joystick = SDL_JoystickOpen(index);
    }
    ~VirtualController() {
        if (joystick != nullptr) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;
    void Stick(Sint16 x, Sint16 y) const {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
    }
    void Button(SDL_GameControllerButton b, bool down) const {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    }
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

std::vector<Step> ControllerPath(const VirtualController& pad) {
    const VirtualController* p = &pad;
    auto tap = [p](bool down) { return [p, down] { p->Button(SDL_CONTROLLER_BUTTON_A, down); }; };
    return {{0.55, [p] { p->Stick(32767, 0); }},
            {1.05, [p] { p->Stick(0, 0); }},
            {2.05, [p] { p->Stick(0, -32768); }},
            {2.55, [p] { p->Stick(0, 0); }},
            {3.5, tap(true)},
            {3.55, tap(false)},
            {3.7, tap(true)},
            {3.75, tap(false)}};
}

// The character's position every tenth frame over five seconds, and whether it still walks.
struct Path {
    std::vector<Engine::Vector3> points;
    bool walkingAtEnd = true;
};

Path Walk(PlayerRig& rig, std::unique_ptr<Engine::IInputSource> source) {
    auto& player = rig.SpawnPlayer();
    rig.runtime.SetInputSource(std::move(source));
    Path path;
    for (int i = 0; i < 30; ++i) {
        rig.Frames(10);
        path.points.push_back(player.transform().Position());
    }
    path.walkingAtEnd = player.Walking();
    return path;
}

void ExpectSamePath(const Path& touch, const Path& other, const char* what) {
    ASSERT_EQ(touch.points.size(), other.points.size());
    float worst = 0.0F;
    for (std::size_t i = 0; i < touch.points.size(); ++i) {
        worst = std::max(worst, Engine::Vector3::Distance(touch.points[i], other.points[i]));
    }
    EXPECT_LT(worst, 0.02F) << what << " strays from the finger's path";
    EXPECT_FALSE(other.walkingAtEnd) << what << ": two presses of the action button stop it";
}

TEST(DesktopControlTest, KeysAndAControllerStickWalkTheFingersPath) {
    Path touch;
    {
        PlayerRig rig;
        touch = Walk(rig, std::make_unique<Engine::ScriptedInput>(Engine::ScriptedInput::Parse(kTouchPath, "touch")));
    }
    // The finger's path itself: right, then on after the lift, then up, then standing.
    const Engine::Vector3 atTurn = touch.points[11];
    const Engine::Vector3 end = touch.points.back();
    EXPECT_GT(atTurn.x, 2.0F);
    EXPECT_GT(end.z - atTurn.z, 1.5F);
    EXPECT_FALSE(touch.walkingAtEnd);
    EXPECT_LT(Engine::Vector3::Distance(touch.points[25], end), 1e-3F) << "stopped after the double tap";

    for (const auto& [right, up, what] : std::vector<std::tuple<SDL_Keycode, SDL_Keycode, const char*>>{
             {SDLK_RIGHT, SDLK_UP, "arrow keys"}, {SDLK_d, SDLK_w, "WASD"}}) {
        PlayerRig rig;
        ExpectSamePath(touch, Walk(rig, std::make_unique<TimedSdlInput>(KeyboardPath(right, up))), what);
    }
    VirtualController pad;
    ASSERT_GE(pad.index, 0) << SDL_GetError();
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    PlayerRig rig;
    ExpectSamePath(touch, Walk(rig, std::make_unique<TimedSdlInput>(ControllerPath(pad))), "controller stick");
}

TEST(DesktopControlTest, EscapeAndTheControllersBackButtonAreTheBackKey) {
    VirtualController pad;
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    Engine::SdlInput sdl;
    Engine::Input input;
    sdl.Poll(input, 0.0);  // the controller arrives
    input.BeginFrame();
    PushKey(SDLK_ESCAPE, true);
    sdl.Poll(input, 0.1);
    EXPECT_TRUE(input.BackPressed());
    input.BeginFrame();
    sdl.Poll(input, 0.2);
    EXPECT_FALSE(input.BackPressed());
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, true);
    sdl.Poll(input, 0.3);
    EXPECT_TRUE(input.BackPressed());
    // Typing in a text field does not walk.
    input.BeginFrame();
    input.SetTextInputWanted(true);
    PushKey(SDLK_w, true);
    sdl.Poll(input, 0.4);
    EXPECT_EQ(input.MoveAxis(), Engine::Vector2{});
}

}  // namespace
