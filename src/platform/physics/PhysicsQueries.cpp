// Overlap, nearest-collider and ray queries against the world as of the last step.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/GameObject.h"

namespace Engine {
namespace {

// Distance from `p` to the surface of a convex primitive at `pose` (0 inside).
float SurfaceDistance(const btCollisionShape& shape, const btTransform& pose, const btVector3& p) {
    // The inverse pose brings the point into the shape's own frame, where each case can treat the
    // shape as centred on the origin. A pose holds only rotation and position, so lengths measured
    // here are world lengths.
    const btVector3 local = pose.invXform(p);
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const auto& s = static_cast<const btSphereShape&>(shape);
            // A point inside gives a negative difference, which is raised to 0. With radius 0.5, a
            // point 2 away from the centre is 1.5 from the surface.
            return std::max(0.0F, local.length() - s.getRadius());
        }
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            // Clamping each axis gives the point of the box nearest to `local`. With half extents
            // (1, 1, 1) and the point (4, 5, 0), q is (1, 1, 0) and the distance is 5. A point
            // inside is left unchanged by the clamp, so its distance is 0.
            const btVector3 q(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                              std::clamp(local.z(), -h.z(), h.z()));
            return (local - q).length();
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            const int axis = c.getUpAxis();
            btVector3 q = local;
            // Finds the nearest point on the capsule's inner segment: clamped along the up axis, 0
            // on the other two. With up axis y, half height 1 and radius 0.5, the point (3, 5, 0)
            // gives q (0, 1, 0), a length of 5 and a distance of 4.5.
            q[axis] = std::clamp(local[axis], -c.getHalfHeight(), c.getHalfHeight());
            for (int i = 0; i < 3; ++i) {
                if (i != axis) q[i] = 0.0F;
            }
            return std::max(0.0F, (local - q).length() - c.getRadius());
        }
        default:
            // An unsupported shape counts as infinitely far, so the radius tests in the queries
            // drop it.
            return std::numeric_limits<float>::max();
    }
}

// Gathers broadphase hits into a list that the caller owns and that must outlive the collector.
// Bounds are a coarse test, so the hits are only candidates until their exact distance is known.
struct CandidateCollector final : btBroadphaseAabbCallback {
    explicit CandidateCollector(std::vector<const btCollisionObject*>& out) : found(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& found;
};

}  // namespace

namespace {

// Visits every live collider whose Bullet object's bounds meet the box around `center`.
template <class Visit>
void ForEachNear(PhysicsSystem::Impl& impl, Vector3 center, float radius, LayerMask layers, TriggerQuery triggers,
                 Visit visit) {
    // The buffer is shared by the queries of this Impl to save allocations. `visit` must therefore
    // not start another overlap or nearest query, which would clear the list while it is being
    // walked.
    std::vector<const btCollisionObject*>& candidates = impl.candidates;
    candidates.clear();
    CandidateCollector collect(candidates);
    const btVector3 c = ToBt(center);
    const btVector3 r(radius, radius, radius);
    impl.broadphase.aabbTest(c - r, c + r, collect);
    for (const btCollisionObject* o : candidates) {
        auto consider = [&](int slot, const btCollisionShape& shape, const btTransform& pose) {
            if (slot < 0) return;
            const ColliderSlot& s = impl.colliders[static_cast<std::size_t>(slot)];
            if (s.collider == nullptr || !layers.Contains(s.filter.layer)) return;
            if (s.filter.trigger && triggers == TriggerQuery::Ignore) return;
            visit(*s.collider, SurfaceDistance(shape, pose, c));
        };
        // Bodies and groups hold their colliders as children of one compound, so each child is
        // tested by itself. The child's index leads to its slot, and its local transform is
        // combined with the object's to get a world pose.
        if (o->getUserIndex2() != kObjectIsCollider) {
            const auto& compound = static_cast<const btCompoundShape&>(*o->getCollisionShape());
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                consider(impl.ColliderSlotOf(*o, i), *compound.getChildShape(i),
                         o->getWorldTransform() * compound.getChildTransform(i));
            }
        } else {
            consider(o->getUserIndex(), *o->getCollisionShape(), o->getWorldTransform());
        }
    }
}

}  // namespace

// Replaces the contents of `out` and returns its new size. A collider that just touches the sphere
// counts, and the order is whatever the broadphase yields.
int PhysicsSystem::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, LayerMask layers,
                                 TriggerQuery triggers) {
    out.clear();
    ForEachNear(*_impl, center, radius, layers, triggers, [&](Collider& c, float distance) {
        if (distance <= radius) out.push_back(&c);
    });
    return static_cast<int>(out.size());
}

// Returns null when nothing lies within `radius`, and then leaves `*distance` untouched. On equal
// distances the first one visited stays, for instance when the point is inside two colliders and
// both give 0.
Collider* PhysicsSystem::Nearest(Vector3 point, float radius, LayerMask layers, TriggerQuery triggers,
                                 float* distance) {
    Collider* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    ForEachNear(*_impl, point, radius, layers, triggers, [&](Collider& c, float d) {
        if (d <= radius && d < bestDistance) {
            bestDistance = d;
            best = &c;
        }
    });
    if (distance != nullptr && best != nullptr) *distance = bestDistance;
    return best;
}

namespace {

// Narrows Bullet's closest-hit search to colliders that pass the layer and trigger rules, and
// remembers the slot of the hit, since a compound object alone does not tell which collider was
// struck.
struct RayFilter final : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const PhysicsSystem::Impl& i, const btVector3& from, const btVector3& to, LayerMask l, TriggerQuery t)
        : ClosestRayResultCallback(from, to), impl(i), layers(l), triggers(t) {}

    bool Accepts(int slot) const {
        if (slot < 0) return false;
        const ColliderSlot& s = impl.colliders[static_cast<std::size_t>(slot)];
        if (s.collider == nullptr || !layers.Contains(s.filter.layer)) return false;
        return !(s.filter.trigger && triggers == TriggerQuery::Ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child index in m_triangleIndex. Without shape info,
        // -1 makes ColliderSlotOf take the first child, or the object's own slot if it is a single
        // collider.
        const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        const int slot = impl.ColliderSlotOf(*result.m_collisionObject, child);
        // Returning the current fraction unchanged keeps a rejected hit from shortening the ray,
        // so colliders behind it can still be found.
        if (!Accepts(slot)) return m_closestHitFraction;
        hitSlot = slot;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const PhysicsSystem::Impl& impl;
    LayerMask layers;
    TriggerQuery triggers;
    int hitSlot = -1;
};

}  // namespace

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, LayerMask layers,
                            TriggerQuery triggers) {
    const Vector3 dir = direction.Normalized();
    // Without a direction or a length there is no ray; `hit` is left as it was.
    if (dir.SqrMagnitude() == 0.0F || maxDistance <= 0.0F) return false;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * maxDistance);
    RayFilter filter(*_impl, from, to, layers, triggers);
    _impl->dynamics.rayTest(from, to, filter);
    if (!filter.hasHit() || filter.hitSlot < 0) return false;
    hit.HitCollider = _impl->colliders[static_cast<std::size_t>(filter.hitSlot)].collider;
    hit.Point = ToVector(filter.m_hitPointWorld);
    hit.Normal = ToVector(filter.m_hitNormalWorld.normalized());
    // The fraction runs from 0 at the origin to 1 at the end of the ray. Since `dir` has unit
    // length, a fraction of 0.25 with a maxDistance of 20 means a distance of 5.
    hit.Distance = filter.m_closestHitFraction * maxDistance;
    return true;
}

}  // namespace Engine
