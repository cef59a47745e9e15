#pragma once
// Counts heap allocations made on the calling thread, for tests that prove a steady frame
// allocates nothing.

#include <cstddef>

namespace TestSupport {

std::size_t AllocationCount();

// Counts allocations between construction and Count().
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    [[nodiscard]] std::size_t Count() const { return AllocationCount() - _start; }

private:
    std::size_t _start;
};

}  // namespace TestSupport
