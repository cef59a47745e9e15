#include "support/MallocCounter.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define TAMBERLOK_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMBERLOK_COUNT_MALLOC 0
#endif
#endif
#ifndef TAMBERLOK_COUNT_MALLOC
#define TAMBERLOK_COUNT_MALLOC 1
#endif

namespace {
// Static TLS: reading it never allocates, so the allocator itself may touch it.
__attribute__((tls_model("initial-exec"))) thread_local std::size_t g_mallocs = 0;
}  // namespace

namespace TestSupport {
bool MallocCounted() { return TAMBERLOK_COUNT_MALLOC != 0; }
std::size_t MallocCount() { return g_mallocs; }
}  // namespace TestSupport

#if TAMBERLOK_COUNT_MALLOC
// glibc's own entry points; defining the public names in the executable puts every caller
// in the process, shared libraries included, through the counting versions.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) noexcept {
    ++g_mallocs;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    ++g_mallocs;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    ++g_mallocs;
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    ++g_mallocs;
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    ++g_mallocs;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    ++g_mallocs;
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr && size != 0) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
#endif
