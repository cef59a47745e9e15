#pragma once
// The position, rotation and scale of a scene object relative to its parent, with world
// values cached and refreshed when an ancestor moves.

#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& Owner() const { return _owner; }

    [[nodiscard]] Vector3 LocalPosition() const { return _localPosition; }
    [[nodiscard]] Quaternion LocalRotation() const { return _localRotation; }
    [[nodiscard]] Vector3 LocalScale() const { return _localScale; }
    [[nodiscard]] Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    [[nodiscard]] Vector3 Position() const;
    [[nodiscard]] Quaternion Rotation() const;
    [[nodiscard]] Vector3 LossyScale() const;
    [[nodiscard]] Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    [[nodiscard]] Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    [[nodiscard]] Vector3 Up() const { return Rotation() * Vector3::Up(); }
    [[nodiscard]] Vector3 Right() const { return Rotation() * Vector3::Right(); }

    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;
    [[nodiscard]] Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    [[nodiscard]] Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    void Translate(Vector3 delta) { SetPosition(Position() + delta); }
    void Rotate(Vector3 eulerDeg) { SetLocalRotation(_localRotation * Quaternion::Euler(eulerDeg)); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

    [[nodiscard]] Transform* Parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] std::size_t ChildCount() const { return _children.size(); }
    [[nodiscard]] Transform* GetChild(std::size_t i) const { return _children.at(i); }
    [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
    // Makes room for `n` children, so parenting that many later allocates nothing.
    void ReserveChildren(std::size_t n) { _children.reserve(n); }
    // Finds a descendant by a slash-separated path of names ("Body/Head").
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    // Index among the parent's children (draw order among siblings).
    [[nodiscard]] std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    // Incremented whenever the world pose changes; lets systems skip unmoved objects.
    [[nodiscard]] std::uint32_t Version() const;

private:
    void MarkDirty();
    void Refresh() const;

    GameObject& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();

    mutable bool _dirty = true;
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Vector3 _worldScale = Vector3::One();
    mutable std::uint32_t _version = 0;
};

}  // namespace Engine
