#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace Engine {

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkDirty();
}

void Transform::MarkDirty() {
    ++_version;
    // A dirty node's descendants are all dirty: reading a child refreshes its ancestors first.
    if (_dirty) return;
    _dirty = true;
    for (Transform* c : _children) c->MarkDirty();
}

void Transform::Refresh() const {
    if (!_dirty) return;
    if (_parent == nullptr) {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    } else {
        const Quaternion pr = _parent->Rotation();
        const Vector3 ps = _parent->LossyScale();
        _worldPosition = _parent->Position() + pr * Vector3::Scale(ps, _localPosition);
        _worldRotation = pr * _localRotation;
        _worldScale = Vector3::Scale(ps, _localScale);
    }
    _dirty = false;
}

std::uint32_t Transform::Version() const {
    std::uint32_t v = _version;
    for (const Transform* p = _parent; p != nullptr; p = p->_parent) v += p->_version;
    return v;
}

Vector3 Transform::Position() const {
    Refresh();
    return _worldPosition;
}

Quaternion Transform::Rotation() const {
    Refresh();
    return _worldRotation;
}

Vector3 Transform::LossyScale() const {
    Refresh();
    return _worldScale;
}

void Transform::SetPosition(Vector3 p) {
    if (_parent == nullptr) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(_parent->InverseTransformPoint(p));
}

void Transform::SetRotation(Quaternion q) {
    if (_parent == nullptr) {
        SetLocalRotation(q);
        return;
    }
    SetLocalRotation(_parent->Rotation().Inverse() * q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 s = LossyScale();
    const Vector3 r = Rotation().Inverse() * (world - Position());
    auto safeDiv = [](float a, float b) { return b != 0.0F ? a / b : 0.0F; };
    return {safeDiv(r.x, s.x), safeDiv(r.y, s.y), safeDiv(r.z, s.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    const Vector3 dir = worldTarget - Position();
    if (dir.SqrMagnitude() < 1e-12F) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent != nullptr && parent->IsChildOf(*this)) return;  // would make a cycle
    const Vector3 wp = Position();
    const Quaternion wr = Rotation();
    const Vector3 ws = LossyScale();
    if (_parent != nullptr) std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent != nullptr) _parent->_children.push_back(this);
    _owner.OnParentChanged();
    if (worldPositionStays) {
        const Vector3 ps = _parent != nullptr ? _parent->LossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b != 0.0F ? a / b : 0.0F; };
        _localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        MarkDirty();
        SetRotation(wr);
        SetPosition(wp);
    } else {
        MarkDirty();
    }
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : node->_children) {
            if (c->_owner.Name() == part) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p != nullptr; p = p->_parent) {
        if (p == &ancestor) return true;
    }
    return false;
}

std::size_t Transform::SiblingIndex() const {
    if (_parent == nullptr) return 0;
    const auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<std::size_t>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (_parent == nullptr) return;
    auto& v = _parent->_children;
    std::erase(v, this);
    index = std::min(index, v.size());
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(index), this);
}

}  // namespace Engine
