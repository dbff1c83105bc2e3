#pragma once
// The per-kind death counters of the preferences store, which are never reset.
#include <string_view>

namespace engine {
class Component;
}

namespace game {

// Raises the counter under `key` and saves the store; from the 30th death on, each count broadcasts
// `notification` with the sender.
void CountDeath(std::string_view key, std::string_view notification, engine::Component* sender);

}  // namespace game
