#pragma once
// Draws its object's mesh: submesh i with material i (the last material when there are
// fewer). Materials from the template are shared by every object made from it; asking for
// Materials() gives this renderer its own copies, as a fade or a colour change needs.
//   { "type": "MeshRenderer", "materials": [ { "color": [1, 0, 0, 1] }, .. ], "shadow": 0.6 }
// "shadow" is the radius of the soft round shadow on the ground below (0: none).

#include <memory>
#include <vector>

#include "platform/render/ComponentList.h"
#include "platform/render/Material.h"
#include "platform/render/Matrix4x4.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Engine {

class FieldReader;
class MeshFilter;

class MeshRenderer : public Component {
public:
    using MaterialList = std::vector<std::shared_ptr<Material>>;
    struct Def {
        // One list for every renderer made from the record: configuring copies no list.
        std::shared_ptr<const MaterialList> materials = std::make_shared<const MaterialList>();
        float shadow = 0.0F;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def);

    MeshRenderer() { UseOwnList(); }

    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] const MaterialList& SharedMaterials() const { return *_materials; }
    void SetSharedMaterials(MaterialList materials);
    [[nodiscard]] Material* SharedMaterial() const { return _materials->empty() ? nullptr : (*_materials)[0].get(); }
    // This renderer's own material instances (made on first call).
    const MaterialList& Materials();
    // This renderer's own instance of the first material; null when it has none.
    Material* GetMaterial();

    [[nodiscard]] float ShadowRadius() const { return _shadow; }
    void SetShadowRadius(float r) { _shadow = r; }

    // The mesh of the object's MeshFilter; null when there is none.
    [[nodiscard]] MeshFilter* Filter() const;
    // World matrix, recomputed only when the object has moved.
    [[nodiscard]] const Matrix4x4& WorldMatrix() const;

    ListSlot& RenderSlot() { return _slot; }

private:
    void UseOwnList();

    // The template's list, or `_own` (the instances, or a list set in code).
    std::shared_ptr<const MaterialList> _materials;
    MaterialList _own;
    bool _ownMaterials = false;
    float _shadow = 0.0F;
    mutable Ref<MeshFilter> _filter;
    mutable Matrix4x4 _world;
    mutable std::uint32_t _worldVersion = 0;
    mutable bool _worldValid = false;
    ListSlot _slot;
};

}  // namespace Engine
