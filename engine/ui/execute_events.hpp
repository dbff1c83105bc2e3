#pragma once
// Delivery of pointer events to the components that implement a handler interface. Each call is made inside
// the engine's exception boundary, so a failing handler is logged and the others still run.
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace engine {

template <class Handler>
bool HasEventHandler(const GameObject* go) {
    if (!go || go->IsDestroyed()) return false;
    for (auto& c : go->components())
        if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// The object itself or the nearest one above it that handles the event; null when none does.
template <class Handler>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasEventHandler<Handler>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Sends the event to every enabled handler on the object; false when it has none.
template <class Handler>
bool ExecuteEvent(GameObject* go, PointerEventData& data, void (Handler::*method)(PointerEventData&)) {
    if (!HasEventHandler<Handler>(go)) return false;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets)
        if (Component* c = ref.Get(); c && c->isActiveAndEnabled())
            World::Guard([&] { (dynamic_cast<Handler*>(c)->*method)(data); });
    return true;
}

// Sends the event to the nearest handler at or above the object; returns the object that took it, or null.
template <class Handler>
GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, void (Handler::*method)(PointerEventData&)) {
    GameObject* handler = GetEventHandler<Handler>(go);
    if (handler) ExecuteEvent(handler, data, method);
    return handler;
}

}  // namespace engine
