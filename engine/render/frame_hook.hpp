#pragma once
#include <functional>

#include "engine/core/world.hpp"

namespace engine {

// Runs a function in one phase of every frame of the current world while attached. Components attach in
// OnEnable and detach in OnDisable, so inactive objects and disabled components cost nothing.
class FrameHook {
public:
    FrameHook() = default;
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;
    ~FrameHook() { Detach(); }

    void Attach(Phase phase, std::function<void()> run) {
        Detach();
        world_ = &World::Current();
        id_ = world_->AddSystem(phase, std::move(run));
    }
    void Detach() {
        if (world_) world_->RemoveSystem(id_);
        world_ = nullptr;
    }
    bool attached() const { return world_ != nullptr; }

private:
    World* world_ = nullptr;
    int id_ = 0;
};

}  // namespace engine
