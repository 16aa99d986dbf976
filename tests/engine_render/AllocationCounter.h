#pragma once
// Counts the heap allocations made through operator new between two points of a test. The
// test program replaces the global operator new to do so (AllocationCounter.cpp).
#include <cstddef>

namespace render_test {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    [[nodiscard]] std::size_t Count() const;
};

}  // namespace render_test
