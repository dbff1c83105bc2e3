#pragma once
// C++20 coroutines driven by the player loop:
//   engine::Coroutine Blink() { co_await WaitForSeconds(3); ... }
// A coroutine belongs to the script that started it. It keeps running while the script is disabled and stops
// when the object is deactivated or destroyed.
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

// Progress of a background job (a scene load); coroutines can wait for it.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    bool allowSceneActivation = true;
    int priority = 0;
};

struct WaitForSeconds {
    float seconds;
};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct NextFrame {};  // resume on the next frame

enum class WaitKind { NextFrame, Seconds, FixedUpdate, EndOfFrame, Async, Nested, None };

class Coroutine;

struct CoroutineState;

class Coroutine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;                  // for Seconds: scaled time at which it may resume
        long waitFrame = 0;                   // frame in which the wait began
        std::shared_ptr<AsyncOperation> async;
        std::shared_ptr<CoroutineState> nested;
        std::exception_ptr error;

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForFixedUpdate);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(std::shared_ptr<AsyncOperation> op);
        std::suspend_always await_transform(Coroutine child);
    };

    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Coroutine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What StartCoroutine returns; StopCoroutine takes it.
struct CoroutineHandle {
    std::shared_ptr<CoroutineState> state;
    bool IsRunning() const;
};

}  // namespace engine
