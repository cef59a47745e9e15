#pragma once
// Counts C heap allocations (malloc, calloc, realloc and the aligned forms, which operator
// new uses too) made on the calling thread by any code in the process, the libraries'
// included, for tests and benchmarks that prove a steady frame allocates nothing. Under the
// address sanitizer, which owns the allocator, nothing is counted and MallocCounted() is false.

#include <cstddef>

namespace TestSupport {

[[nodiscard]] bool MallocCounted();
[[nodiscard]] std::size_t MallocCount();

// Counts C allocations between construction and Count().
class MallocScope {
public:
    MallocScope() : _start(MallocCount()) {}
    [[nodiscard]] std::size_t Count() const { return MallocCount() - _start; }

private:
    std::size_t _start;
};

}  // namespace TestSupport
