#pragma once
// Base class of the game's scripts: the engine sends them its messages (see World for the frame order).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/coroutine.hpp"
#include "engine/core/method_table.hpp"

namespace engine {

class Collider2D;
struct Collision2D;

// The messages of each frame. A script of a registered type is sent only those its type handles itself, so the
// player loop does not walk the many scripts that have no Update.
enum FrameMessage : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kEveryFrameMessage = 7 };
// Likewise physics calls only the contact handlers a script's type has itself.
enum ContactMessage : unsigned {
    kTriggerEnter = 1,
    kTriggerStay = 2,
    kTriggerExit = 4,
    kCollisionEnter = 8,
    kCollisionStay = 16,
    kCollisionExit = 32,
    kEveryContactMessage = 63
};

class Script : public Behaviour {
public:
    ~Script() override;

    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnLevelWasLoaded(int) {}
    // Sent by physics, also to disabled scripts, never to inactive objects.
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnCollisionEnter2D(Collision2D&) {}
    virtual void OnCollisionStay2D(Collision2D&) {}
    virtual void OnCollisionExit2D(Collision2D&) {}

    // Runs the first step inside the call; the rest is resumed by the player loop.
    CoroutineHandle StartCoroutine(Coroutine coroutine);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();

    // Calls a registered method by name after `delay` seconds of scaled time (every `repeatRate` seconds after
    // that when it is positive).
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float repeatRate);
    // Removes every pending call of that name on this component; without a name, all of them.
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    // Calls the method on every component of this object that has it.
    void SendMessage(const std::string& method, const MethodArg& arg = {}) const;

    bool started() const { return started_; }
    unsigned contactMessages() const { return contactMessages_; }  // ContactMessage bits
    Script* AsScript() override { return this; }

private:
    friend class World;
    unsigned frameMessages_ = kEveryFrameMessage;
    unsigned contactMessages_ = kEveryContactMessage;
};

}  // namespace engine
