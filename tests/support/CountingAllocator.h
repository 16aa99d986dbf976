#pragma once
// Counts every heap allocation of the program that includes this header: it replaces the global
// operator new and delete. Include it in exactly one source file of a test or benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace testing_support {

inline std::atomic<long long> allocations{0};
inline std::atomic<long long> allocatedBytes{0};

// Out of line, so the compiler never pairs an inlined malloc with a delete expression.
[[gnu::noinline]] inline void* CountedAllocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] inline void* CountedAllocateAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc takes only whole multiples of the alignment.
    const std::size_t wanted = size == 0 ? 1 : size;
    if (void* block =
            std::aligned_alloc(alignment, (wanted + alignment - 1) / alignment * alignment)) {
        return block;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] inline void CountedRelease(void* block) noexcept {
    std::free(block);
}

}  // namespace testing_support

void* operator new(std::size_t size) {
    return testing_support::CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return testing_support::CountedAllocate(size);
}
void operator delete(void* block) noexcept {
    testing_support::CountedRelease(block);
}
void operator delete[](void* block) noexcept {
    testing_support::CountedRelease(block);
}
void operator delete(void* block, std::size_t) noexcept {
    testing_support::CountedRelease(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    testing_support::CountedRelease(block);
}
// The standard library's temporary buffers come through the non-throwing forms.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return testing_support::CountedAllocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return testing_support::CountedAllocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    testing_support::CountedRelease(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    testing_support::CountedRelease(block);
}
// Over-aligned types come through these.
void* operator new(std::size_t size, std::align_val_t align) {
    return testing_support::CountedAllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return testing_support::CountedAllocateAligned(size, align);
}
void operator delete(void* block, std::align_val_t) noexcept {
    testing_support::CountedRelease(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    testing_support::CountedRelease(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    testing_support::CountedRelease(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    testing_support::CountedRelease(block);
}
