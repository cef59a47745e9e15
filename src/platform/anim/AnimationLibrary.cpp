#include "platform/anim/AnimationLibrary.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

namespace {

std::vector<std::filesystem::path> JsonFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void AnimationLibrary::LoadFolder(const std::string& folder) {
    for (const auto& p : JsonFiles(folder + "/clips")) {
        const JsonDocument doc = ParseJsonFile(p.string());
        AddClip(p.stem().string(), doc.Reader(p.string()));
    }
    for (const auto& p : JsonFiles(folder + "/controllers")) {
        const JsonDocument doc = ParseJsonFile(p.string());
        AddController(p.stem().string(), doc.Reader(p.string()));
    }
}

const AnimationClip& AnimationLibrary::AddClipFromText(const std::string& name, const std::string& json) {
    const JsonDocument doc = ParseJsonText(json, name);
    return AddClip(name, doc.Reader(name));
}

const AnimatorController& AnimationLibrary::AddControllerFromText(const std::string& name, const std::string& json) {
    const JsonDocument doc = ParseJsonText(json, name);
    return AddController(name, doc.Reader(name));
}

const AnimationClip& AnimationLibrary::AddClip(const std::string& name, const FieldReader& r) {
    if (_clips.contains(name)) throw AssetError(r.File() + ": an animation clip named '" + name + "' already exists");
    auto clip = std::make_unique<AnimationClip>(AnimationClip::Read(r, name));
    const AnimationClip& ref = *clip;
    _clips.emplace(name, std::move(clip));
    return ref;
}

const AnimatorController& AnimationLibrary::AddController(const std::string& name, const FieldReader& r) {
    if (_controllers.contains(name)) {
        throw AssetError(r.File() + ": an animator controller named '" + name + "' already exists");
    }
    auto controller = AnimatorController::Read(r, name, [this](std::string_view clip) { return FindClip(clip); });
    const AnimatorController& ref = *controller;
    _controllers.emplace(name, std::move(controller));
    return ref;
}

const AnimationClip* AnimationLibrary::FindClip(std::string_view name) const {
    const auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : it->second.get();
}

const AnimatorController* AnimationLibrary::FindController(std::string_view name) const {
    const auto it = _controllers.find(name);
    return it == _controllers.end() ? nullptr : it->second.get();
}

}  // namespace Engine
