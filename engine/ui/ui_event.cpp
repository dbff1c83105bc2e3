/*
 * Stores and runs the calls an event carries as data. InvokePersistent resolves each target, picks
 * the argument its mode selects and calls the method by name, logging an error when no such method
 * takes it. The index-based accessors check their range first, so a bad index never reaches the
 * list.
 */
#include "engine/ui/ui_event.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

namespace engine {

MethodArg PersistentCall::Argument() const {
    switch (mode) {
        case PersistentListenerMode::Int: return intArgument;
        case PersistentListenerMode::Float: return floatArgument;
        case PersistentListenerMode::String: return stringArgument;
        case PersistentListenerMode::Bool: return boolArgument;
        case PersistentListenerMode::Void: break;
    }
    // Void mode passes a default-constructed argument.
    return {};
}

void PersistentCall::Fields(FieldVisitor& f) {
    f("target", target);
    f("methodName", methodName);
    f("mode", mode);
    f("intArgument", intArgument);
    f("floatArgument", floatArgument);
    f("stringArgument", stringArgument);
    f("boolArgument", boolArgument);
    f("callState", callState);
}

Object* UIEventBase::GetPersistentTarget(int index) const {
    if (index < 0 || index >= GetPersistentEventCount()) return nullptr;
    return persistentCalls_[index].target.Get();
}

std::string UIEventBase::GetPersistentMethodName(int index) const {
    if (index < 0 || index >= GetPersistentEventCount()) return {};
    return persistentCalls_[index].methodName;
}

void UIEventBase::SetPersistentListenerState(int index, CallState state) {
    if (index < 0 || index >= GetPersistentEventCount()) {
        Debug::LogError("SetPersistentListenerState: no persistent call " + std::to_string(index) + " (the event has " +
                        std::to_string(GetPersistentEventCount()) + ")");
        return;
    }
    persistentCalls_[index].callState = state;
}

void UIEventBase::InvokePersistent() const {
    // Walks a copy, because a called method may add calls to this event or change their state;
    // such changes count from the next invoke.
    auto calls = persistentCalls_;
    for (const PersistentCall& call : calls) {
        Object* target = call.target.Get();
        if (call.callState == CallState::Off || !target) continue;
        const MethodArg arg = call.Argument();
        bool called = false;
        // A game object is not a component, so its one supported method is matched here instead of
        // through CallMethod.
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            // The argument must hold a bool: SetActive in Int mode leaves called false and ends in
            // the error below.
            called = call.methodName == "SetActive" && std::holds_alternative<bool>(arg);
            if (called) go->SetActive(std::get<bool>(arg));
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            called = CallMethod(*component, call.methodName, arg);
        }
        if (!called) Debug::LogError("Persistent call: " + target->ToString() + " has no method " + call.methodName);
    }
}

}  // namespace engine
