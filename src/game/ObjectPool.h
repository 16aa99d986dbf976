#pragma once
// ObjectPool: a growing list of copies of a template.
//
// An element is in use exactly while its object is active in the hierarchy; deactivating it
// (or an ancestor) hands it back. Get walks the list from the front and returns the first free
// element, or appends a fresh, still inactive copy when every element is in use. Elements are
// never removed: a pool only grows, up to the most ever in use at once.
//
// The pool keeps objects; Element<T> reads the component that makes an element what it is (a
// stair's StairController, a burst's ParticleSystem) off its root.
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

// Prints which pooled object lacks which component, then aborts: the template was built
// without the part its pool hands out.
[[noreturn]] void MissingPoolElement(const std::type_info& type, const engine::GameObject& object);

// The T on a pooled object's root; always there when the template was built with one.
template <class T>
T& PoolElement(engine::GameObject& object) {
    T* element = object.GetComponent<T>();
    if (!element) {
        MissingPoolElement(typeid(T), object);
    }
    return *element;
}

class ObjectPool {
public:
    // The first free element, or a new copy of the template that chooseTemplate() returns.
    template <class ChooseTemplate>
    engine::GameObject& Get(ChooseTemplate chooseTemplate) {
        for (const engine::Ref<engine::GameObject>& item : items) {
            engine::GameObject* element = item.Get();
            if (element && !element->activeInHierarchy()) {
                return *element;
            }
        }
        const engine::GameObject& original = chooseTemplate();
        engine::GameObject& copy =
            engine::Instantiate(original, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy.SetActive(false);
        items.emplace_back(copy);
        return copy;
    }

    engine::GameObject& Get(const engine::GameObject& original) {
        return Get([&original]() -> const engine::GameObject& { return original; });
    }

    // The T of element `index` (made in that order, the earliest first).
    template <class T>
    [[nodiscard]] T& Element(std::size_t index) const {
        return PoolElement<T>(*items.at(index));
    }

    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& Items() const {
        return items;
    }
    [[nodiscard]] std::size_t Size() const { return items.size(); }
    [[nodiscard]] std::size_t InUse() const {
        std::size_t count = 0;
        for (const engine::Ref<engine::GameObject>& item : items) {
            if (engine::GameObject* element = item.Get(); element && element->activeInHierarchy()) {
                ++count;
            }
        }
        return count;
    }

private:
    std::vector<engine::Ref<engine::GameObject>> items;
};

}  // namespace game
