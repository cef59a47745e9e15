#include "platform/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace Engine::BulletHeap {
namespace {

// Each block starts with its size class; the caller's memory follows, 16-byte aligned.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kClasses = 26;  // 32 B .. 1 GB
constexpr std::uint32_t kLarge = 0xFFFFFFFFU;
// Classes up to this size are refilled a slab at a time, each slab as large as all the
// class's blocks so far (at least kFirstSlabBytes): a growing world asks the system heap a
// few times, not once for every new body and pair.
constexpr std::size_t kSlabbedUpTo = 4096;
constexpr std::size_t kFirstSlabBytes = 256 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Heap {
    std::mutex lock;
    std::array<FreeBlock*, kClasses> free{};
    std::array<std::size_t, kClasses> made{};
    std::size_t systemRequests = 0;
};

Heap& TheHeap() {
    // Never destroyed: Bullet objects in other static objects may be freed at exit.
    static Heap* heap = new Heap();
    return *heap;
}

std::uint32_t ClassOf(std::size_t bytes) {
    std::uint32_t k = 0;
    for (std::size_t c = kSmallest; c < bytes && k < kClasses; c <<= 1U) ++k;
    return k < kClasses ? k : kLarge;
}

// Blocks past the slabbed sizes (the library's growing arrays: solver pools, pair caches)
// are made one at a time; this many of each class up to kAheadUpTo are made at install, so
// that an array growing past its largest size so far in the middle of a match takes a block
// made before it. Memory the game never grows into is only address space: a block is
// touched at its first bytes until it is used.
constexpr std::size_t kAheadPerClass = 4;
constexpr std::size_t kAheadUpTo = 1024 * 1024;

// Puts a new slab of class k's blocks on its free list (the lock is held).
void Refill(Heap& h, std::uint32_t k) {
    const std::size_t bytes = kSmallest << k;
    const std::size_t count = std::max(kFirstSlabBytes / bytes, h.made[k]);
    auto* slab = static_cast<unsigned char*>(std::malloc(bytes * count));
    if (slab == nullptr) return;
    ++h.systemRequests;
    h.made[k] += count;
    for (std::size_t i = count; i-- > 0;) {
        auto* f = reinterpret_cast<FreeBlock*>(slab + i * bytes);  // NOLINT
        f->next = h.free[k];
        h.free[k] = f;
    }
}

void* Allocate(std::size_t size) {
    const std::uint32_t k = ClassOf(size + kHeader);
    Heap& h = TheHeap();
    void* block = nullptr;
    {
        const std::lock_guard<std::mutex> guard(h.lock);
        if (k != kLarge && h.free[k] == nullptr && (kSmallest << k) <= kSlabbedUpTo) Refill(h, k);
        if (k != kLarge && h.free[k] != nullptr) {
            block = h.free[k];
            h.free[k] = h.free[k]->next;
        } else {
            ++h.systemRequests;
        }
    }
    if (block == nullptr) block = std::malloc(k == kLarge ? size + kHeader : kSmallest << k);
    if (block == nullptr) return nullptr;
    *static_cast<std::uint32_t*>(block) = k;
    return static_cast<unsigned char*>(block) + kHeader;
}

void Release(void* memory) {
    if (memory == nullptr) return;
    void* block = static_cast<unsigned char*>(memory) - kHeader;
    const std::uint32_t k = *static_cast<std::uint32_t*>(block);
    if (k == kLarge) {
        std::free(block);
        return;
    }
    Heap& h = TheHeap();
    const std::lock_guard<std::mutex> guard(h.lock);
    auto* f = static_cast<FreeBlock*>(block);
    f->next = h.free[k];
    h.free[k] = f;
}

// Makes kAheadPerClass blocks of each class above the slabbed sizes up to kAheadUpTo.
void MakeAhead(Heap& h) {
    const std::lock_guard<std::mutex> guard(h.lock);
    for (std::uint32_t k = 0; k < kClasses && (kSmallest << k) <= kAheadUpTo; ++k) {
        if ((kSmallest << k) <= kSlabbedUpTo) continue;
        for (std::size_t i = 0; i < kAheadPerClass; ++i) {
            auto* f = static_cast<FreeBlock*>(std::malloc(kSmallest << k));
            if (f == nullptr) return;
            ++h.systemRequests;
            f->next = h.free[k];
            h.free[k] = f;
        }
    }
}

}  // namespace

void Install() {
    static const bool installed = [] {
        MakeAhead(TheHeap());
        btAlignedAllocSetCustom(Allocate, Release);
        return true;
    }();
    (void)installed;
}

std::size_t SystemRequests() {
    Heap& h = TheHeap();
    const std::lock_guard<std::mutex> guard(h.lock);
    return h.systemRequests;
}

}  // namespace Engine::BulletHeap
