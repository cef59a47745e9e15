#pragma once
// Bullet's heap, recycled: every allocation the physics library makes (its pair caches,
// collision algorithms, manifold pools and growing arrays) is served from free lists kept
// per size class and refilled a growing slab at a time, so that bodies coming and going
// need nothing from the system heap, and a world that grows asks it only now and then; a few
// blocks of each larger size are made at install for the arrays that grow past their largest
// size so far. Installed once per process, before the first Bullet object is made
// (PhysicsSystem does it).

#include <cstddef>

namespace Engine::BulletHeap {

// Routes Bullet's allocations here; safe to call more than once.
void Install();

// Requests made of the system heap so far (for tests and benchmarks).
[[nodiscard]] std::size_t SystemRequests();

}  // namespace Engine::BulletHeap
