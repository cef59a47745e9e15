#pragma once
// The clips and animator controllers of the asset folder: assets/anim/clips/*.json and
// assets/anim/controllers/*.json, each named after its file. Everything is read and
// checked when it loads; the animators then hold plain pointers into the library, which
// lives as long as the runtime.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace Engine {

class FieldReader;

class AnimationLibrary {
public:
    // Reads `folder`/clips and then `folder`/controllers; either may be missing.
    void LoadFolder(const std::string& folder);
    // Reads one clip or controller from text (tests, tools); `name` stands for the file in messages.
    const AnimationClip& AddClipFromText(const std::string& name, const std::string& json);
    const AnimatorController& AddControllerFromText(const std::string& name, const std::string& json);

    [[nodiscard]] const AnimationClip* FindClip(std::string_view name) const;
    [[nodiscard]] const AnimatorController* FindController(std::string_view name) const;

private:
    const AnimationClip& AddClip(const std::string& name, const FieldReader& r);
    const AnimatorController& AddController(const std::string& name, const FieldReader& r);

    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using Map = std::unordered_map<std::string, std::unique_ptr<T>, StringHash, std::equal_to<>>;
    Map<AnimationClip> _clips;
    Map<AnimatorController> _controllers;
};

}  // namespace Engine
