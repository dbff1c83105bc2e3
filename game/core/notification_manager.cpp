#include "game/core/notification_manager.hpp"

#include "engine/core/event_trace.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(NotificationManager);

namespace {

// Apart from the broadcast, which stays small without the sender's text.
[[gnu::noinline]] void Trace(std::string_view name, engine::Component* sender) {
    engine::EventTrace::Record("notification", name, sender ? sender->ToString() : "");
}

}  // namespace

inline NotificationManager::List* NotificationManager::Find(std::string_view name) {
    Shortcut& slot = shortcuts_[(reinterpret_cast<std::uintptr_t>(name.data()) >> 3) % shortcuts_.size()];
    if (slot.name && *slot.name == name) return slot.list;
    auto found = listeners.find(name);
    if (found == listeners.end()) return nullptr;
    slot = {&found->first, &found->second};
    return slot.list;
}

void NotificationManager::AddListener(std::string_view name, NotificationAction listener) {
    Purge();
    auto found = listeners.find(name);
    if (found == listeners.end()) found = listeners.emplace(std::string(name), std::vector<NotificationAction>{}).first;
    if (!listener.IsAlive()) deathsAtPurge_ = ~0ul;
    found->second.push_back(std::move(listener));
}

void NotificationManager::RemoveListener(std::string_view name, NotificationAction listener) {
    StartCoroutine(Remove(std::string(name), std::move(listener)));
}

engine::Coroutine NotificationManager::Remove(std::string name, NotificationAction listener) {
    while (broadcasting > 0) co_await engine::WaitForEndOfFrame{};
    Purge();
    List* list = Find(name);
    if (!list) co_return;
    if (auto entry = std::find(list->begin(), list->end(), listener); entry != list->end()) list->erase(entry);
}

void NotificationManager::Broadcast(std::string_view name, engine::Component* sender) {
    if (engine::EventTrace::enabled()) [[unlikely]]
        Trace(name, sender);
    Purge();
    struct Depth {
        int& count;
        explicit Depth(int& c) : count(c) { ++count; }
        ~Depth() { --count; }
    } depth(broadcasting);
    List* list = Find(name);
    if (!list) return;
    // The count is read again before each call: listeners added meanwhile are called in this broadcast.
    // Entries are called where they are: no entry is removed while a broadcast runs.
    for (size_t i = 0; list->begin() + i < list->end(); ++i) list->begin()[i](sender);
}

// A listener dies only with its target (or is added dead), so while no object has died since the last purge
// there is nothing to drop.
void NotificationManager::Purge() {
    if (engine::Object::Deaths() == deathsAtPurge_ || broadcasting > 0) [[likely]]
        return;
    deathsAtPurge_ = engine::Object::Deaths();
    for (auto& [name, list] : listeners)
        std::erase_if(list, [](const NotificationAction& listener) { return !listener.IsAlive(); });
}

}  // namespace game
