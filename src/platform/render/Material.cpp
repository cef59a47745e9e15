#include "platform/render/Material.h"

#include <algorithm>
#include <array>

#include "platform/templates/FieldReader.h"

namespace Engine {
namespace {

template <class V>
auto FindEntry(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == name; });
}
template <class V>
auto FindEntry(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == name; });
}
template <class V>
void Store(std::vector<std::pair<std::string, V>>& list, std::string_view name, V value) {
    auto it = FindEntry(list, name);
    if (it == list.end()) {
        list.emplace_back(std::string(name), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

// The alpha keywords and the drawing state's flags that hold them: switching a render mode
// only sets flags, never a list of names.
struct AlphaKeyword {
    std::string_view name;
    bool MaterialState::*flag;
};
constexpr std::array<AlphaKeyword, 3> kAlphaKeywords = {{{"_ALPHATEST_ON", &MaterialState::alphaTest},
                                                         {"_ALPHABLEND_ON", &MaterialState::alphaBlend},
                                                         {"_ALPHAPREMULTIPLY_ON", &MaterialState::alphaPremultiply}}};

bool MaterialState::*AlphaFlag(std::string_view keyword) {
    for (const AlphaKeyword& k : kAlphaKeywords) {
        if (k.name == keyword) return k.flag;
    }
    return nullptr;
}

constexpr std::array<Shader, 2> kShaders = {Shader{"Standard", ShaderKind::Lit, RenderQueue::Geometry},
                                            Shader{"Unlit", ShaderKind::Unlit, RenderQueue::Geometry}};

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    for (const Shader& s : kShaders) {
        if (s.Name == name) return &s;
    }
    return nullptr;
}

const Shader& Shader::Standard() { return kShaders[0]; }

Material::Material(const Engine::Shader& shader, std::string name) : _shader(&shader), _name(std::move(name)) {
    SetInt("_SrcBlend", 1);
    SetInt("_DstBlend", 0);
    SetInt("_ZWrite", 1);
    SetFloat("_Mode", 0.0F);
    SetFloat("_Cutoff", 0.5F);
    SetFloat("_Metallic", 0.0F);
    SetFloat("_Glossiness", 0.5F);
}

void Material::SetFloat(std::string_view name, float value) {
    Store(_floats, name, value);
    if (name == "_Cutoff") _state.cutoff = value;
    if (name == "_Metallic") _state.metallic = value;
    if (name == "_Glossiness") _state.glossiness = value;
}

float Material::GetFloat(std::string_view name) const {
    auto it = FindEntry(_floats, name);
    return it == _floats.end() ? 0.0F : it->second;
}

bool Material::HasFloat(std::string_view name) const { return FindEntry(_floats, name) != _floats.end(); }

void Material::SetFloatArray(std::string_view name, std::vector<float> values) {
    Store(_floatArrays, name, std::move(values));
}

const std::vector<float>* Material::GetFloatArray(std::string_view name) const {
    auto it = FindEntry(_floatArrays, name);
    return it == _floatArrays.end() ? nullptr : &it->second;
}

void Material::SetInt(std::string_view name, int value) {
    Store(_ints, name, value);
    if (name == "_SrcBlend") _state.srcBlend = value;
    if (name == "_DstBlend") _state.dstBlend = value;
    if (name == "_ZWrite") _state.zWrite = value != 0;
}

int Material::GetInt(std::string_view name) const {
    auto it = FindEntry(_ints, name);
    return it == _ints.end() ? 0 : it->second;
}

bool Material::HasInt(std::string_view name) const { return FindEntry(_ints, name) != _ints.end(); }

void Material::EnableKeyword(std::string_view keyword) { SetKeyword(keyword, true); }
void Material::DisableKeyword(std::string_view keyword) { SetKeyword(keyword, false); }

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    if (bool MaterialState::*flag = AlphaFlag(keyword)) return _state.*flag;
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

std::vector<std::string> Material::Keywords() const {
    std::vector<std::string> out;
    for (const AlphaKeyword& k : kAlphaKeywords) {
        if (_state.*k.flag) out.emplace_back(k.name);
    }
    out.insert(out.end(), _keywords.begin(), _keywords.end());
    return out;
}

void Material::SetKeyword(std::string_view keyword, bool on) {
    if (bool MaterialState::*flag = AlphaFlag(keyword)) {
        _state.*flag = on;
        return;
    }
    auto it = std::find(_keywords.begin(), _keywords.end(), keyword);
    if (on && it == _keywords.end()) _keywords.emplace_back(keyword);
    if (!on && it != _keywords.end()) _keywords.erase(it);
}

std::shared_ptr<Material> Material::Read(const FieldReader& r) {
    std::string shaderName = "Standard";
    r.Read("shader", shaderName);
    const Engine::Shader* shader = Shader::Find(shaderName);
    if (shader == nullptr) r.Fail("shader", "unknown shader '" + shaderName + "'");
    std::string name = "Material";
    r.Read("name", name);
    auto m = std::make_shared<Material>(*shader, name);
    Color c = Color::White();
    r.Read("color", c);
    m->SetColor(c);
    int queue = -1;
    r.Read("renderQueue", queue);
    m->SetRenderQueue(queue);
    if (r.Has("floats")) {
        const FieldReader f = r.Object("floats");
        for (const std::string& k : f.Keys()) {
            float v = 0.0F;
            f.Read(k, v);
            m->SetFloat(k, v);
        }
    }
    if (r.Has("floatArrays")) {
        const FieldReader f = r.Object("floatArrays");
        for (const std::string& k : f.Keys()) {
            std::vector<float> v;
            f.Read(k, v);
            m->SetFloatArray(k, std::move(v));
        }
    }
    if (r.Has("ints")) {
        const FieldReader f = r.Object("ints");
        for (const std::string& k : f.Keys()) {
            int v = 0;
            f.Read(k, v);
            m->SetInt(k, v);
        }
    }
    std::vector<std::string> keywords;
    r.Read("keywords", keywords);
    for (const std::string& k : keywords) m->EnableKeyword(k);
    r.Finish();
    return m;
}

}  // namespace Engine
