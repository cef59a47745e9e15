#pragma once
// One loading job: Run starts it, and it reports once through the callbacks given to Run.

#include <functional>
#include <memory>
#include <optional>

#include "utils/LoadDataError.h"
#include "utils/LoadFunction.h"
#include "utils/LoadResponces.h"

namespace Utils {

class LoadTaskBase : public LoadFunction {
public:
    using Callback = std::function<void(LoadTaskBase&)>;

    void Run(Callback onFinished, Callback onError);

    std::optional<LoadDataError> Error;
    std::shared_ptr<LoadBaseResponce> Result;

protected:
    // Starts the work.
    virtual void OnRan() {}
    // Hooks after success and after failure.
    virtual void OnFinished() {}
    virtual void OnFinishedWithError() {}

    void Finish();
    void FinishWithError(const LoadDataError& exception);

private:
    Callback _onFinished;
    Callback _onError;
};

class LoadTask : public LoadTaskBase {
public:
    explicit LoadTask(std::string patch) : _patch(std::move(patch)) {}

protected:
    void OnRan() override;

private:
    std::string _patch;
};

class LoadSecureImageTask : public LoadTaskBase {
public:
    explicit LoadSecureImageTask(std::string patch) : _patch(std::move(patch)) {}

protected:
    void OnRan() override;

private:
    std::string _patch;
};

}  // namespace Utils
