#include "utils/SourceManager.h"

#include <algorithm>

#include "core/GDebug.h"
#include "core/LogCategory.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/time/Timers.h"

namespace Utils {

void SourceManager::Construct(Engine::Input& input, Engine::Timers& timers, Engine::WebClient* web,
                              Engine::Runtime* runtime) {
    _input = &input;
    _timers = &timers;
    _services.Web = web;
    if (runtime != nullptr) _services.AssetsDir = runtime->Options().assetsDir;
}

void SourceManager::AddTask(std::shared_ptr<LoadDataContext> context) {
    if (!context) return;
    _queueJobs.push_back(std::move(context));
    if (_queueJobs.size() <= static_cast<std::size_t>(VAILD_SCOUPE_JOBS)) StartTask();
}

void SourceManager::StartTask() {
    std::shared_ptr<LoadDataContext> head = _queueJobs.front();
    head->OnFinishedHandler.Add(LoadDataContext::Handler::Of(this, &SourceManager::OnTaskFinished));
    if (head->Task) head->Task->UseServices(_services);
    head->Run();
}

void SourceManager::OnTaskFinished(LoadDataContext& context) {
    Core::GDebug::Log("OnTaskFinished", this, Core::LogCategory::LOAD_SOURCE);
    context.OnFinishedHandler.Remove(LoadDataContext::Handler::Of(this, &SourceManager::OnTaskFinished));
    auto it = std::find_if(_queueJobs.begin(), _queueJobs.end(),
                           [&](const std::shared_ptr<LoadDataContext>& c) { return c.get() == &context; });
    if (it != _queueJobs.end()) {
        _retired.push_back(std::move(*it));
        _queueJobs.erase(it);
    } else {
        Core::GDebug::LogError("LoadDataContext context for delete not finder : " + context.ToString(), this,
                               Core::LogCategory::LOAD_SOURCE);
    }
    if (!_queueJobs.empty()) StartTask();
}

void SourceManager::Initialize() {
    _disposables.Add(_input->OnApplicationQuit().First().Subscribe([this](const Engine::Unit&) { DropAll(); }));
    _disposables.Add(_timers->EveryLateUpdate().Subscribe([this](const Engine::Unit&) { _retired.clear(); }));
}

void SourceManager::DropAll() {
    std::vector<std::shared_ptr<LoadDataContext>> dropped = std::move(_queueJobs);
    _queueJobs.clear();
    for (const std::shared_ptr<LoadDataContext>& c : dropped) {
        c->OnFinishedHandler.Clear();
        c->Task.reset();
    }
    _retired.insert(_retired.end(), dropped.begin(), dropped.end());
}

void SourceManager::Dispose() {
    _disposables.Dispose();
    _retired.clear();
}

}  // namespace Utils
