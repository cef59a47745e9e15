#pragma once
// Internal to the physics module. A pair with a trigger needs no contact for the solver,
// only whether the two shapes overlap: this narrowphase answers that with closed-form
// tests for boxes, spheres and capsules (a fraction of the cost of Bullet's general convex
// test) and leaves one point in the pair's manifold, at negative distance, when they do.
// Pairs where both sides respond to contacts keep Bullet's own algorithms.

#include <btBulletCollisionCommon.h>

#include <array>

namespace Engine {

class TriggerOverlapAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    TriggerOverlapAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& ci,
                            const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);
    ~TriggerOverlapAlgorithm() override;
    TriggerOverlapAlgorithm(const TriggerOverlapAlgorithm&) = delete;
    TriggerOverlapAlgorithm& operator=(const TriggerOverlapAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0F;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Makes this algorithm for pairs with a trigger, the fallback for the others.
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* fallback = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

private:
    btPersistentManifold* _manifold;
    bool _ownsManifold = false;
};

// One creator for each pair of box, sphere and capsule shapes.
class TriggerOverlapFuncs {
public:
    // Replaces the dispatcher's algorithms for those pairs, keeping `config`'s as fallbacks.
    void Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);

private:
    std::array<TriggerOverlapAlgorithm::CreateFunc, 9> _funcs;
};

}  // namespace Engine
