#include "utils/LoadDataContext.h"

#include <algorithm>
#include <sstream>

namespace Utils {

void LoadDataContext::MulticastHandler::Remove(const Handler& h) {
    auto it = std::find_if(_handlers.begin(), _handlers.end(), [&](const Handler& x) { return x.SameAs(h); });
    if (it != _handlers.end()) _handlers.erase(it);
}

void LoadDataContext::MulticastHandler::Invoke(LoadDataContext& context) const {
    // A handler may change the list (the queue unchains itself): call a copy.
    const std::vector<Handler> handlers = _handlers;
    for (const Handler& h : handlers) {
        if (h) h(context);
    }
}

LoadDataContext::LoadDataContext(std::shared_ptr<LoadTaskBase> task, Handler handler) : Task(std::move(task)) {
    if (handler) OnFinishedHandler.Add(std::move(handler));
}

void LoadDataContext::Dispose() {
    OnFinishedHandler.Clear();
    Task.reset();
}

void LoadDataContext::Run() {
    if (!Task) return;
    Task->Run([this](LoadTaskBase& job) { OnTaskFinished(job); }, [this](LoadTaskBase& job) { OnTaskError(job); });
}

void LoadDataContext::OnTaskFinished(LoadTaskBase& job) {
    Status = LoadDataStatus::Done;
    Result = job.Result;
    Finish();
}

void LoadDataContext::OnTaskError(LoadTaskBase& /*job*/) {
    Status = LoadDataStatus::Failed;
    Finish();
}

void LoadDataContext::Finish() {
    // A job that reports twice does not call the handlers twice.
    if (_finished) return;
    _finished = true;
    if (OnFinishedHandler.Empty()) return;
    // A handler may end this context (the queue drops it): call a copy, touch nothing after.
    const MulticastHandler handlers = OnFinishedHandler;
    OnFinishedHandler.Clear();
    handlers.Invoke(*this);
}

std::string LoadDataContext::ToString() const {
    std::ostringstream s;
    s << "Utils.LoadDataContext(" << static_cast<const void*>(this) << ")";
    return s.str();
}

}  // namespace Utils
