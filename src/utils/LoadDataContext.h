#pragma once
// One queued loading request: a job and the handlers to call, once, when it ends.
// OnFinishedHandler is multicast: the queuer's handler first, then whatever the queue
// chains behind it while the context runs.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Delegate.h"
#include "utils/LoadDataStatus.h"
#include "utils/LoadTaskBase.h"

namespace Utils {

class LoadDataContext {
public:
    using Handler = Core::Delegate<void(LoadDataContext&)>;

    // A list of handlers called in the order they were added.
    class MulticastHandler {
    public:
        void Add(Handler h) { _handlers.push_back(std::move(h)); }
        void Remove(const Handler& h);
        void Clear() { _handlers.clear(); }
        [[nodiscard]] bool Empty() const { return _handlers.empty(); }
        void Invoke(LoadDataContext& context) const;

    private:
        std::vector<Handler> _handlers;
    };

    LoadDataContext(std::shared_ptr<LoadTaskBase> task, Handler handler);
    virtual ~LoadDataContext() = default;

    // Drops the handlers and the job (a running request ends with it).
    void Dispose();
    virtual void Run();
    [[nodiscard]] std::string ToString() const;

    MulticastHandler OnFinishedHandler;
    std::shared_ptr<LoadTaskBase> Task;
    LoadDataStatus Status = LoadDataStatus::Failed;
    std::shared_ptr<LoadBaseResponce> Result;
    // For the queuer; the loader itself leaves it empty (a failure is in Task->Error).
    std::optional<LoadDataError> Error;

protected:
    virtual void OnTaskFinished(LoadTaskBase& job);
    virtual void OnTaskError(LoadTaskBase& job);

private:
    void Finish();
    bool _finished = false;
};

}  // namespace Utils
