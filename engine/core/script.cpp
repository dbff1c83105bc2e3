/*
 * Hands a script's coroutine and timed-call requests to the current World, passing the script
 * along where the request concerns its own calls. No state is kept here; SendMessage goes to the
 * script's game object instead.
 */
#include "engine/core/script.hpp"

#include "engine/core/world.hpp"

namespace engine {

Script::~Script() = default;

CoroutineHandle Script::StartCoroutine(Coroutine coroutine) { return World::Current().StartCoroutine(this, std::move(coroutine)); }
void Script::StopCoroutine(const CoroutineHandle& handle) { World::Current().StopCoroutine(handle); }
void Script::StopAllCoroutines() { World::Current().StopAllCoroutines(this); }

// A repeat rate of 0 asks for a single call, since only a positive rate repeats.
void Script::Invoke(const std::string& method, float delay) { World::Current().Invoke(this, method, delay, 0); }
void Script::InvokeRepeating(const std::string& method, float delay, float repeatRate) {
    World::Current().Invoke(this, method, delay, repeatRate);
}
void Script::CancelInvoke(const std::string& method) { World::Current().CancelInvoke(this, &method); }
// The null name stands for every method, where the overload above passes one to match.
void Script::CancelInvoke() { World::Current().CancelInvoke(this, nullptr); }
bool Script::IsInvoking(const std::string& method) const { return World::Current().IsInvoking(this, &method); }
bool Script::IsInvoking() const { return World::Current().IsInvoking(this, nullptr); }

void Script::SendMessage(const std::string& method, const MethodArg& arg) const {
    // Without a game object the message is dropped silently.
    if (gameObject()) gameObject()->SendMessage(method, arg);
}

}  // namespace engine
