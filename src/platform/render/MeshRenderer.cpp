#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"
#include "platform/render/RenderScene.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

void MeshRenderer::Def::Read(const FieldReader& r) {
    MaterialList list;
    for (const FieldReader& m : r.ObjectArray("materials")) list.push_back(Material::Read(m));
    materials = std::make_shared<const MaterialList>(std::move(list));
    r.Read("shadow", shadow);
    if (shadow < 0.0F) r.Fail("shadow", "must not be negative");
}

void MeshRenderer::Configure(const Def& def) {
    _materials = def.materials;
    _ownMaterials = false;
    _shadow = def.shadow;
}

void MeshRenderer::OnEnable() {
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Renderers.Add(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* s = GetWorld().TryGetSystem<RenderScene>()) s->Renderers.Remove(*this);
}

void MeshRenderer::UseOwnList() {
    // Points at the member without owning it: no allocation.
    _materials = std::shared_ptr<const MaterialList>(std::shared_ptr<const MaterialList>{}, &_own);
}

void MeshRenderer::SetSharedMaterials(MaterialList materials) {
    _own = std::move(materials);
    UseOwnList();
    _ownMaterials = false;
}

const MeshRenderer::MaterialList& MeshRenderer::Materials() {
    if (!_ownMaterials) {
        if (_materials.get() != &_own) _own = *_materials;
        for (auto& m : _own) {
            auto copy = std::make_shared<Material>(*m);
            copy->SetName(m->Name() + " (Instance)");
            m = std::move(copy);
        }
        UseOwnList();
        _ownMaterials = true;
    }
    return _own;
}

Material* MeshRenderer::GetMaterial() {
    const auto& list = Materials();
    return list.empty() ? nullptr : list[0].get();
}

MeshFilter* MeshRenderer::Filter() const {
    MeshFilter* f = _filter.Get();
    if (f == nullptr) {
        f = gameObject().GetComponent<MeshFilter>();
        _filter = Ref<MeshFilter>(f);
    }
    return f;
}

const Matrix4x4& MeshRenderer::WorldMatrix() const {
    const Transform& t = transform();
    const std::uint32_t v = t.Version();
    if (!_worldValid || v != _worldVersion) {
        _world = Matrix4x4::TRS(t.Position(), t.Rotation(), t.LossyScale());
        _worldVersion = v;
        _worldValid = true;
    }
    return _world;
}

}  // namespace Engine
