#include "utils/LoadTaskBase.h"

#include "core/GDebug.h"
#include "core/LogCategory.h"

namespace Utils {

void LoadTaskBase::Run(Callback onFinished, Callback onError) {
    Core::GDebug::Log("Run load data", this, Core::LogCategory::LOAD_SOURCE);
    _onFinished = std::move(onFinished);
    _onError = std::move(onError);
    OnRan();
}

void LoadTaskBase::Finish() {
    Core::GDebug::Log("Finish", this, Core::LogCategory::LOAD_SOURCE);
    OnFinished();
    // The callback may end this job's owner: call a copy and touch nothing afterwards.
    if (Callback done = _onFinished) done(*this);
}

void LoadTaskBase::FinishWithError(const LoadDataError& exception) {
    Core::GDebug::LogError(std::string("Finish With Error :") + exception.what(), this, Core::LogCategory::LOAD_SOURCE);
    Error = LoadDataError(exception.what());
    OnFinishedWithError();
    if (Callback failed = _onError) failed(*this);
}

void LoadTask::OnRan() {
    Loader(
        _patch,
        [this](std::shared_ptr<const Engine::WebResponse> data) {
            Result = std::make_shared<LoadDataResponce>(std::move(data));
            Finish();
        },
        [this](const LoadDataError& e) { FinishWithError(e); });
}

void LoadSecureImageTask::OnRan() {
    LoaderResorceSprite(
        _patch,
        [this](std::shared_ptr<const Engine::Image> picture) {
            Result = std::make_shared<LoadSpriteResponce>(std::move(picture));
            Finish();
        },
        [this](const LoadDataError& e) { FinishWithError(e); });
}

}  // namespace Utils
