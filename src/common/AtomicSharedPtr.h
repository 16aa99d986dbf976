#pragma once
// std::atomic<std::shared_ptr<T>>, or where the standard library has none yet (the browser
// build's libc++) the same two operations over the free atomic functions for shared_ptr.
#include <atomic>
#include <memory>

namespace game {

#if defined(__cpp_lib_atomic_shared_ptr)
template <class T>
using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;
#else
template <class T>
class AtomicSharedPtr {
public:
    AtomicSharedPtr(std::shared_ptr<T> value) : value(std::move(value)) {}
    [[nodiscard]] std::shared_ptr<T> load() const { return std::atomic_load(&value); }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return std::atomic_compare_exchange_weak(&value, &expected, std::move(desired));
    }

private:
    std::shared_ptr<T> value;
};
#endif

}  // namespace game
