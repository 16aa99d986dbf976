#pragma once
// ObjectPool<T>: a growing list of copies of a template, each with a T on its root object.
//
// An element is in use exactly while its object is active in the hierarchy; deactivating it
// (or an ancestor) hands it back. Get walks the list from the front and returns the first free
// element, or appends a fresh, still inactive copy when every element is in use. Elements are
// never removed: a pool only grows, up to the most ever in use at once.
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

template <class T>
class ObjectPool {
public:
    // The first free element, or a new copy of the template that chooseTemplate() returns.
    template <class ChooseTemplate>
    T& Get(ChooseTemplate chooseTemplate) {
        for (const engine::Ref<T>& item : items) {
            T* element = item.Get();
            if (element && !element->gameObject().activeInHierarchy()) {
                return *element;
            }
        }
        const engine::GameObject& original = chooseTemplate();
        engine::GameObject& copy =
            engine::Instantiate(original, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy.SetActive(false);
        T* element = copy.GetComponent<T>();
        items.emplace_back(element);
        return *element;
    }

    T& Get(const engine::GameObject& original) {
        return Get([&original]() -> const engine::GameObject& { return original; });
    }

    [[nodiscard]] const std::vector<engine::Ref<T>>& Items() const { return items; }
    [[nodiscard]] std::size_t Size() const { return items.size(); }
    [[nodiscard]] std::size_t InUse() const {
        std::size_t count = 0;
        for (const engine::Ref<T>& item : items) {
            if (T* element = item.Get(); element && element->gameObject().activeInHierarchy()) {
                ++count;
            }
        }
        return count;
    }

private:
    std::vector<engine::Ref<T>> items;
};

}  // namespace game
