/*
 * Runs one current state out of a set that the machine owns, keyed by exact type. AddState ties a
 * state to the machine and context, Update drives the current one, and ChangeState ends it and
 * begins another. The context is a plain pointer that the machine never deletes, so it must
 * outlive the states' use of it.
 */
#pragma once
// A small generic state machine over a context object. States register under their exact type; a change to
// the type already current does nothing.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

template <class T>
class SKStateMachine;

template <class T>
class SKState {
public:
    virtual ~SKState() = default;

    virtual void OnInitialized() {}
    virtual void Begin() {}
    virtual void Reason() {}
    virtual void Update(float deltaTime) = 0;
    virtual void End() {}

protected:
    SKStateMachine<T>* machine = nullptr;
    T* context = nullptr;

private:
    friend class SKStateMachine<T>;
    void SetMachineAndContext(SKStateMachine<T>* m, T* c) {
        machine = m;
        context = c;
    }
};

template <class T>
class SKStateMachine {
public:
    // Registers the initial state, makes it current and begins it.
    SKStateMachine(T* context, std::unique_ptr<SKState<T>> initialState) : context_(context) {
        // current_ is still null while the initial state's OnInitialized runs, so that hook must
        // not change state; Begin may.
        SKState<T>* initial = AddState(std::move(initialState));
        current_ = initial;
        current_->Begin();
    }

    // States keep a pointer back to their machine, which would still name the old one after a
    // copy.
    SKStateMachine(const SKStateMachine&) = delete;
    SKStateMachine& operator=(const SKStateMachine&) = delete;

    SKState<T>* AddState(std::unique_ptr<SKState<T>> state) {
        SKState<T>* raw = state.get();
        // Comes before OnInitialized so that the hook can already use machine and context.
        raw->SetMachineAndContext(this, context_);
        raw->OnInitialized();
        // The key is the object's dynamic type, so a state derived from R is not found by
        // ChangeState<R>.
        states_[std::type_index(typeid(*raw))] = std::move(state);
        return raw;
    }

    void Update(float deltaTime) {
        elapsedInState_ += deltaTime;
        // Reason may change the state; current_ is read again on the next line, so the new state
        // gets its Update in this same call.
        current_->Reason();
        current_->Update(deltaTime);
    }

    template <class R>
    R* ChangeState() {
        if (typeid(*current_) == typeid(R)) return static_cast<R*>(current_);
        current_->End();
        auto it = states_.find(std::type_index(typeid(R)));
        if (it == states_.end())
            throw std::logic_error(std::string("state ") + typeid(R).name() + " was never added to the machine");
        // Set before Begin, so the new state can look up which one it follows.
        previous_ = current_;
        current_ = it->second.get();
        current_->Begin();
        // Zeroed before onStateChanged, so a listener reads 0.
        elapsedInState_ = 0;
        if (onStateChanged) onStateChanged();
        return static_cast<R*>(current_);
    }

    SKState<T>* CurrentState() const { return current_; }
    SKState<T>* PreviousState() const { return previous_; }
    float ElapsedInState() const { return elapsedInState_; }

    std::function<void()> onStateChanged;

private:
    T* context_;
    std::unordered_map<std::type_index, std::unique_ptr<SKState<T>>> states_;
    SKState<T>* current_ = nullptr;
    SKState<T>* previous_ = nullptr;
    float elapsedInState_ = 0;
};

}  // namespace engine
