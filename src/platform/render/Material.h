#pragma once
// A material: a shader by name, a colour with alpha, and named float, float-array and
// integer properties with shader keywords. The properties that drawing reads (blend
// factors "_SrcBlend" and "_DstBlend", depth writes "_ZWrite", the alpha keywords
// "_ALPHATEST_ON", "_ALPHABLEND_ON" and "_ALPHAPREMULTIPLY_ON", "_Cutoff", "_Metallic",
// "_Glossiness") are mirrored in a small state record when set, so drawing never looks
// a name up.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/Shader.h"

namespace Engine {

class FieldReader;

// Blend factor codes as materials store them in "_SrcBlend" and "_DstBlend".
enum class BlendFactor : int {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

// What drawing needs of a material, kept in step with its properties.
struct MaterialState {
    int srcBlend = 1;
    int dstBlend = 0;
    bool zWrite = true;
    bool alphaTest = false;
    bool alphaBlend = false;
    bool alphaPremultiply = false;
    float cutoff = 0.5F;
    float metallic = 0.0F;
    float glossiness = 0.5F;

    [[nodiscard]] bool Blends() const { return !(srcBlend == 1 && dstBlend == 0); }
    bool operator==(const MaterialState&) const = default;
};

class Material {
public:
    explicit Material(const Shader& shader = Shader::Standard(), std::string name = "Material");
    // Reads a material record: { "name", "shader", "color", "renderQueue", "floats": {..},
    // "floatArrays": {..}, "ints": {..}, "keywords": [..] }; an unknown shader is an error.
    static std::shared_ptr<Material> Read(const FieldReader& r);

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] const Engine::Shader& Shader() const { return *_shader; }
    void SetShader(const Engine::Shader& shader) { _shader = &shader; }

    [[nodiscard]] Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }

    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] bool HasFloat(std::string_view name) const;
    void SetFloatArray(std::string_view name, std::vector<float> values);
    [[nodiscard]] const std::vector<float>* GetFloatArray(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    [[nodiscard]] int GetInt(std::string_view name) const;
    [[nodiscard]] bool HasInt(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    [[nodiscard]] bool IsKeywordEnabled(std::string_view keyword) const;
    // The enabled keywords: the alpha ones first, then the others in the order they were enabled.
    [[nodiscard]] std::vector<std::string> Keywords() const;

    // -1 means the shader's own queue.
    [[nodiscard]] int GetRenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    [[nodiscard]] int EffectiveRenderQueue() const { return _renderQueue >= 0 ? _renderQueue : _shader->RenderQueue; }

    [[nodiscard]] const MaterialState& State() const { return _state; }

private:
    void SetKeyword(std::string_view keyword, bool on);

    const Engine::Shader* _shader;
    std::string _name;
    Color _color = Color::White();
    std::vector<std::pair<std::string, float>> _floats;
    std::vector<std::pair<std::string, std::vector<float>>> _floatArrays;
    std::vector<std::pair<std::string, int>> _ints;
    std::vector<std::string> _keywords;  // other than the alpha keywords, which live in _state only
    int _renderQueue = -1;
    MaterialState _state;
};

}  // namespace Engine
