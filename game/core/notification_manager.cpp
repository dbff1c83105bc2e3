#include "game/core/notification_manager.hpp"

#include "engine/core/event_trace.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(NotificationManager);

void NotificationManager::NotificationAction::operator()(engine::Component* sender) const {
    if (engine::Component* target = target_.Get()) method_->Call(*target, sender);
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
    auto found = listeners.find(name);
    if (found == listeners.end()) co_return;
    auto& list = found->second;
    if (auto entry = std::find(list.begin(), list.end(), listener); entry != list.end()) list.erase(entry);
}

void NotificationManager::Broadcast(std::string_view name, engine::Component* sender) {
    if (engine::EventTrace::enabled()) engine::EventTrace::Record("notification", name, sender ? sender->ToString() : "");
    Purge();
    struct Depth {
        int& count;
        explicit Depth(int& c) : count(c) { ++count; }
        ~Depth() { --count; }
    } depth(broadcasting);
    auto found = listeners.find(name);
    if (found == listeners.end()) return;
    // The count is read again before each call: listeners added meanwhile are called in this broadcast.
    // Entries are called where they are: no entry is removed while a broadcast runs, and one moved by a
    // listener that subscribes keeps its binding alive.
    for (size_t i = 0; i < found->second.size(); ++i) found->second[i](sender);
}

// A listener dies only with its target (or is added dead), so while no object has died since the last purge
// there is nothing to drop.
void NotificationManager::Purge() {
    if (broadcasting > 0 || engine::Object::Deaths() == deathsAtPurge_) return;
    deathsAtPurge_ = engine::Object::Deaths();
    for (auto& [name, list] : listeners)
        std::erase_if(list, [](const NotificationAction& listener) { return !listener.IsAlive(); });
}

}  // namespace game
