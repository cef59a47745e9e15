#include "platform/physics/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// A shape reduced to what the tests need: a segment swept by a radius (a sphere is a
// segment of no length) or an oriented box.
struct Prim {
    bool box = false;
    btVector3 p0;
    btVector3 p1;
    float radius = 0.0F;
    btVector3 centre;
    btMatrix3x3 basis;
    btVector3 half;
};

Prim Describe(const btCollisionObjectWrapper& w) {
    const btCollisionShape& shape = *w.getCollisionShape();
    const btTransform& t = w.getWorldTransform();
    Prim p;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            p.box = true;
            p.centre = t.getOrigin();
            p.basis = t.getBasis();
            p.half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            const btVector3 axis = t.getBasis().getColumn(c.getUpAxis()) * c.getHalfHeight();
            p.p0 = t.getOrigin() - axis;
            p.p1 = t.getOrigin() + axis;
            p.radius = c.getRadius();
            break;
        }
        default:  // sphere
            p.p0 = p.p1 = t.getOrigin();
            p.radius = static_cast<const btSphereShape&>(shape).getRadius();
            break;
    }
    return p;
}

// Closest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
void ClosestSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2, btVector3& c1,
                     btVector3& c2) {
    const btVector3 d1 = q1 - p1;
    const btVector3 d2 = q2 - p2;
    const btVector3 r = p1 - p2;
    const float a = d1.length2();
    const float e = d2.length2();
    const float f = d2.dot(r);
    float s = 0.0F;
    float t = 0.0F;
    if (a <= 1e-12F && e <= 1e-12F) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= 1e-12F) {
        t = std::clamp(f / e, 0.0F, 1.0F);
    } else {
        const float c = d1.dot(r);
        if (e <= 1e-12F) {
            s = std::clamp(-c / a, 0.0F, 1.0F);
        } else {
            const float b = d1.dot(d2);
            const float denom = a * e - b * b;
            s = denom > 1e-12F ? std::clamp((b * f - c * e) / denom, 0.0F, 1.0F) : 0.0F;
            t = (b * s + f) / e;
            if (t < 0.0F) {
                t = 0.0F;
                s = std::clamp(-c / a, 0.0F, 1.0F);
            } else if (t > 1.0F) {
                t = 1.0F;
                s = std::clamp((b - c) / a, 0.0F, 1.0F);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Point of the box nearest to `p` (p itself when inside).
btVector3 ClosestInBox(const Prim& box, const btVector3& p) {
    const btVector3 local = (p - box.centre) * box.basis;  // into box axes
    const btVector3 q(std::clamp(local.x(), -box.half.x(), box.half.x()),
                      std::clamp(local.y(), -box.half.y(), box.half.y()),
                      std::clamp(local.z(), -box.half.z(), box.half.z()));
    return box.centre + box.basis * q;
}

struct Overlap {
    btVector3 onA;
    btVector3 onB;
    float distance = 0.0F;
};

// Swept segment against a box: the distance from the segment to the box is convex along
// the segment, so a golden-section search finds its nearest point.
bool SweptAgainstBox(const Prim& s, const Prim& box, Overlap& o) {
    // Most pairs only have their bounds overlapping: reject those against the box's sphere.
    const btVector3 seg = s.p1 - s.p0;
    const float segLen2 = seg.length2();
    const float u0 = segLen2 > 1e-12F ? std::clamp((box.centre - s.p0).dot(seg) / segLen2, 0.0F, 1.0F) : 0.0F;
    const float reach = box.half.length() + s.radius;
    if ((s.p0 + seg * u0 - box.centre).length2() > reach * reach) return false;
    auto dist2 = [&](float u) {
        const btVector3 p = s.p0 + (s.p1 - s.p0) * u;
        return (p - ClosestInBox(box, p)).length2();
    };
    float lo = 0.0F;
    float hi = 1.0F;
    if ((s.p1 - s.p0).length2() > 1e-12F) {
        constexpr float kGolden = 0.618034F;
        float x1 = hi - kGolden * (hi - lo);
        float x2 = lo + kGolden * (hi - lo);
        float f1 = dist2(x1);
        float f2 = dist2(x2);
        for (int i = 0; i < 14 && (f1 > 0.0F || f2 > 0.0F); ++i) {
            if (f1 < f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - kGolden * (hi - lo);
                f1 = dist2(x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + kGolden * (hi - lo);
                f2 = dist2(x2);
            }
        }
        lo = hi = f1 < f2 ? x1 : x2;
        // The ends are candidates too (the search never evaluates them).
        if (dist2(0.0F) < dist2(lo)) lo = hi = 0.0F;
        if (dist2(1.0F) < dist2(lo)) lo = hi = 1.0F;
    }
    const btVector3 p = s.p0 + (s.p1 - s.p0) * lo;
    const btVector3 q = ClosestInBox(box, p);
    const float d = (p - q).length();
    if (d > s.radius) return false;
    o.onA = p;
    o.onB = q;
    o.distance = d - s.radius;
    return true;
}

bool SweptAgainstSwept(const Prim& a, const Prim& b, Overlap& o) {
    btVector3 ca;
    btVector3 cb;
    ClosestSegments(a.p0, a.p1, b.p0, b.p1, ca, cb);
    const float d = (ca - cb).length();
    if (d > a.radius + b.radius) return false;
    o.onA = ca;
    o.onB = cb;
    o.distance = d - a.radius - b.radius;
    return true;
}

// Separating-axis test of two oriented boxes: the 3 + 3 face axes and the 9 edge crossings.
bool BoxAgainstBox(const Prim& a, const Prim& b, Overlap& o) {
    const btVector3 d = b.centre - a.centre;
    float least = 1e30F;
    auto axisTest = [&](const btVector3& axis) {
        const float len2 = axis.length2();
        if (len2 < 1e-10F) return true;  // parallel edges: covered by the face axes
        const btVector3 n = axis / std::sqrt(len2);
        float ra = 0.0F;
        float rb = 0.0F;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::fabs(a.basis.getColumn(i).dot(n));
            rb += b.half[i] * std::fabs(b.basis.getColumn(i).dot(n));
        }
        const float overlap = ra + rb - std::fabs(d.dot(n));
        if (overlap < 0.0F) return false;
        least = std::min(least, overlap);
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        if (!axisTest(a.basis.getColumn(i)) || !axisTest(b.basis.getColumn(i))) return false;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!axisTest(a.basis.getColumn(i).cross(b.basis.getColumn(j)))) return false;
        }
    }
    o.onA = a.centre;
    o.onB = ClosestInBox(b, a.centre);
    o.distance = -least;
    return true;
}

bool Overlaps(const Prim& a, const Prim& b, Overlap& o) {
    if (a.box && b.box) return BoxAgainstBox(a, b, o);
    if (!a.box && !b.box) return SweptAgainstSwept(a, b, o);
    if (b.box) return SweptAgainstBox(a, b, o);
    const bool hit = SweptAgainstBox(b, a, o);
    std::swap(o.onA, o.onB);
    return hit;
}

}  // namespace

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(btPersistentManifold* manifold,
                                                 const btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(ci, a, b), _manifold(manifold) {
    if (_manifold == nullptr) {
        _manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        _ownsManifold = true;
    }
}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
    if (_ownsManifold && _manifold != nullptr) m_dispatcher->releaseManifold(_manifold);
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                               const btDispatcherInfo& /*info*/, btManifoldResult* result) {
    result->setPersistentManifold(_manifold);
    _manifold->clearManifold();
    Overlap o;
    if (!Overlaps(Describe(*a), Describe(*b), o)) return;
    btVector3 normal = o.onA - o.onB;
    normal = normal.length2() > 1e-12F ? normal.normalized() : btVector3(0, 1, 0);
    result->addContactPoint(normal, o.onB, std::min(o.distance, 0.0F));
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (_manifold != nullptr && _ownsManifold) manifolds.push_back(_manifold);
}

btCollisionAlgorithm* TriggerOverlapAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    if (a->getCollisionObject()->hasContactResponse() && b->getCollisionObject()->hasContactResponse()) {
        return fallback->CreateCollisionAlgorithm(ci, a, b);
    }
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (mem) TriggerOverlapAlgorithm(ci.m_manifold, ci, a, b);
}

void TriggerOverlapFuncs::Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
    constexpr int kTypes[] = {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE};
    std::size_t k = 0;
    for (int i : kTypes) {
        for (int j : kTypes) {
            TriggerOverlapAlgorithm::CreateFunc& f = _funcs[k++];
            f.fallback = config.getCollisionAlgorithmCreateFunc(i, j);
            dispatcher.registerCollisionCreateFunc(i, j, &f);
        }
    }
}

}  // namespace Engine
