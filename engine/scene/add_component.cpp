/*
 * Gives a data entry a component already on the object when one is free, and adds a new one
 * otherwise.
 */
#include "engine/scene/add_component.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"

namespace engine {

Component* AddComponentOfType(GameObject& go, const TypeInfo& type, std::vector<const Component*>& claimed) {
    Component* component = nullptr;
    for (auto& owned : go.components()) {
        Component* c = owned.get();
        // The dynamic type must match exactly, so a derived component does not count.
        if (!c->IsDestroyed() && std::type_index(typeid(*c)) == type.type &&
            std::find(claimed.begin(), claimed.end(), c) == claimed.end()) {
            component = c;
            break;
        }
    }
    if (!component) component = type.addTo(go);
    claimed.push_back(component);
    return component;
}

}  // namespace engine
