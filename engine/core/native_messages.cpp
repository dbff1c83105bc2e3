/*
 * Carries calls by name from whichever thread posts them to game objects on the delivering thread.
 * Messages wait in a mutex-guarded queue; delivery takes the whole batch, then finds each target
 * by name and logs failures.
 */
#include "engine/core/native_messages.hpp"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
namespace {

struct Message {
    std::string object, method, argument;
};

std::mutex mutex;
std::vector<Message> queue;
std::atomic<bool> posted{false};  // the queue holds some: lets a frame with none skip the lock

}  // namespace

void NativeMessages::Post(std::string objectName, std::string methodName, std::string argument) {
    std::lock_guard lock(mutex);
    queue.push_back({std::move(objectName), std::move(methodName), std::move(argument)});
    posted.store(true, std::memory_order_release);
}

void NativeMessages::Deliver() {
    if (!posted.load(std::memory_order_acquire)) return;
    std::vector<Message> taken;
    {
        // The lock is held only for the swap, so a handler may post again without deadlock; its
        // message waits for the next delivery.
        std::lock_guard lock(mutex);
        taken.swap(queue);
        // Cleared under the lock, or a concurrent Post could lose its flag while its message stays
        // queued.
        posted.store(false, std::memory_order_relaxed);
    }
    for (auto& m : taken) {
        GameObject* target = GameObject::Find(m.object);
        if (!target) {
            Debug::Log("SendMessage: object " + m.object + " not found!\n");
        } else if (!target->SendMessage(m.method, m.argument)) {
            Debug::Log("SendMessage: object " + m.object + " does not have receiver for function " + m.method + "!\n");
        }
    }
}

}  // namespace engine

extern "C" void AmbrixSendMessage(const char* objectName, const char* methodName, const char* message) {
    engine::NativeMessages::Post(objectName ? objectName : "", methodName ? methodName : "", message ? message : "");
}
