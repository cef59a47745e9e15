#pragma once
// The loading queue. Only its head runs; the next starts from inside the previous one's
// completion, success or failure alike. Quitting the application empties the queue
// without calling any handler.

#include <memory>
#include <vector>

#include "platform/di/Lifecycle.h"
#include "platform/reactive/Disposable.h"
#include "utils/ISourceManager.h"
#include "utils/LoadServices.h"

namespace Engine {
class Input;
class Runtime;
class Timers;
class WebClient;
}  // namespace Engine

namespace Utils {

class SourceManager : public ISourceManager, public Engine::IInitializable, public Engine::IDisposable {
public:
    static constexpr int VAILD_SCOUPE_JOBS = 1;  // jobs that run at once

    // The loaders fetch through `web` and read built-in resources from the runtime's asset folder.
    void Construct(Engine::Input& input, Engine::Timers& timers, Engine::WebClient* web, Engine::Runtime* runtime);

    void AddTask(std::shared_ptr<LoadDataContext> context) override;
    void Initialize() override;
    void Dispose() override;

    [[nodiscard]] std::size_t QueuedCount() const { return _queueJobs.size(); }

private:
    void StartTask();
    void OnTaskFinished(LoadDataContext& context);
    void DropAll();

    Engine::Input* _input = nullptr;
    Engine::Timers* _timers = nullptr;
    LoadServices _services;
    std::vector<std::shared_ptr<LoadDataContext>> _queueJobs;
    // Finished or dropped contexts, kept to the end of the frame: their job may still be on
    // the call stack when the queue lets them go.
    std::vector<std::shared_ptr<LoadDataContext>> _retired;
    Engine::CompositeDisposable _disposables;
};

}  // namespace Utils
