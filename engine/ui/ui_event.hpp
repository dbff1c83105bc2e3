#pragma once
// The events of interface elements (a button's onClick): persistent calls set in scene files, each a method
// called by name on a target component with an optional fixed argument (or a game object's SetActive with a
// bool), then listeners added in code.
// Invoke calls them in that order, each list as it was when the invoke began. An exception leaves Invoke and
// stops the calls after it; the event system's caller logs it.
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/method_table.hpp"
#include "engine/core/ref.hpp"

namespace engine {

enum class CallState { Off, On };
inline constexpr EnumName kCallStateNames[] = {{"Off", 0}, {"On", 1}};
inline std::span<const EnumName> EnumNames(CallState) { return kCallStateNames; }

// Which of the stored arguments a persistent call passes.
enum class PersistentListenerMode { Void, Int, Float, String, Bool };
inline constexpr EnumName kPersistentListenerModeNames[] = {
    {"Void", 0}, {"Int", 1}, {"Float", 2}, {"String", 3}, {"Bool", 4}};
inline std::span<const EnumName> EnumNames(PersistentListenerMode) { return kPersistentListenerModeNames; }

struct PersistentCall {
    Ref<Object> target;  // a component, or a game object
    std::string methodName;
    PersistentListenerMode mode = PersistentListenerMode::Void;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    bool boolArgument = false;
    CallState callState = CallState::On;

    MethodArg Argument() const;
    void Fields(FieldVisitor& f);
};

class UIEventBase {
public:
    int GetPersistentEventCount() const { return int(persistentCalls_.size()); }
    // Null for an index out of range or a target that is gone.
    Object* GetPersistentTarget(int index) const;
    std::string GetPersistentMethodName(int index) const;
    // An index out of range is logged as an error and changes nothing.
    void SetPersistentListenerState(int index, CallState state);
    void AddPersistentCall(PersistentCall call) { persistentCalls_.push_back(std::move(call)); }

    void Fields(FieldVisitor& f) { f("persistentCalls", persistentCalls_); }

protected:
    // Calls that are on and whose target still exists; a method the target does not have is logged.
    void InvokePersistent() const;

private:
    std::vector<PersistentCall> persistentCalls_;
};

template <class... Args>
class UIEvent : public UIEventBase {
public:
    using Listener = std::function<void(Args...)>;

    // Returns the id RemoveListener takes.
    int AddListener(Listener listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    // Runtime listeners only; the persistent calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return int(listeners_.size()); }

    void Invoke(Args... args) const {
        InvokePersistent();
        auto listeners = listeners_;
        for (auto& [id, listener] : listeners) listener(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
