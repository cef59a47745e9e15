#include "platform/engine/Runtime.h"

#include <filesystem>

namespace Engine {

Runtime::Runtime(RuntimeOptions options, std::unique_ptr<IClockSource> clock)
    : _options(std::move(options)), _clock(std::move(clock)) {
    _hooks.resize(static_cast<std::size_t>(FramePhase::EndOfFrame) + 1);
    _appScope = std::make_unique<Container>("application");
    auto bus = std::make_shared<SignalBus>();
    _appBus = bus.get();
    _appScope->BindInstance(std::move(bus));
    _appScope->BindInstance(*this);
    _appScope->BindInstance(_world);
    _appScope->BindInstance(_time);
    _appScope->BindInstance(_timers);
    _appScope->BindInstance(_input);
    _appScope->BindInstance(_templates);
    _templates.SetInjector(_appScope.get());
    _scenes = std::make_unique<SceneManager>(_world, _templates, _installers, *_appScope);
    _appScope->BindInstance(*_scenes);
    _world.SetSystem<Engine::Time>(&_time);
    _world.SetSystem<Engine::Input>(&_input);
}

Runtime::~Runtime() { Shutdown(); }

void Runtime::On(FramePhase phase, std::function<void()> hook) {
    _hooks[static_cast<std::size_t>(phase)].push_back(std::move(hook));
}

void Runtime::RunHooks(FramePhase phase) {
    auto& list = _hooks[static_cast<std::size_t>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i) list[i]();
}

void Runtime::LoadAssets() {
    const std::string templates = _options.assetsDir + "/templates";
    if (std::filesystem::is_directory(templates)) _templates.LoadFolder(templates);
    _templates.Validate();
    _scenes->LoadBuildList(_options.assetsDir + "/scenes");
}

void Runtime::StartApplication() { _appScope->Start(); }

void Runtime::Frame() {
    if (_time.FrameCount() > 0) _clock->Advance();
    _frameStart = _clock->Now();
    _time.BeginFrame(_frameStart);

    _input.BeginFrame();
    if (_inputSource) _inputSource->Poll(_input, _time.RealTime());
    _scenes->ProcessPending();
    RunHooks(FramePhase::AfterInput);

    _fixedAccumulator += _time.Delta(TimeKind::Game);
    int steps = 0;
    while (_fixedAccumulator + 1e-9 >= Time::kFixedStep && steps < _options.maxFixedStepsPerFrame) {
        _fixedAccumulator -= Time::kFixedStep;
        ++steps;
        RunHooks(FramePhase::Fixed);
    }
    if (steps == _options.maxFixedStepsPerFrame && _fixedAccumulator > Time::kFixedStep) {
        _fixedAccumulator = 0.0;  // a long stall: drop the backlog rather than spiral
    }
    RunHooks(FramePhase::AfterFixed);

    _timers.Tick();
    _appScope->Tick();

    _world.RunStart();
    _world.RunUpdate();
    _timers.FireUpdate();
    RunHooks(FramePhase::Update);
    RunHooks(FramePhase::Animate);
    _world.RunLateUpdate();
    _timers.FireLateUpdate();
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::Render);
    _world.FlushDestroyed();
    RunHooks(FramePhase::EndOfFrame);
}

void Runtime::Pace() {
    // Until a scene asks for a rate (or when it asks for none), the platform's default holds:
    // a phone never draws faster than its screen shows.
    constexpr int kDefaultFrameRate = 60;
    const int target = _time.TargetFrameRate();
    const int fps = target > 0 ? target : kDefaultFrameRate;
    _clock->WaitUntil(_frameStart + 1.0 / fps);
}

void Runtime::Shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    _scenes->UnloadAll();
    _appScope->Dispose();
    _templates.SetInjector(nullptr);
    _world.FlushDestroyed();
    // Application-lifetime objects go before the services they may talk to.
    for (SceneInfo* s = &_world.PersistentScene(); !s->Roots.empty();) _world.DestroyImmediate(*s->Roots.back());
    _appScope.reset();
}

}  // namespace Engine
