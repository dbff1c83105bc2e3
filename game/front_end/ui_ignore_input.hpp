#pragma once
// Makes an interface element, and everything under it, transparent to touches: they reach what lies below.
#include "engine/core/script.hpp"
#include "engine/ui/event_handlers.hpp"

namespace game {

class UIIgnoreInput : public engine::Script, public engine::ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) override;
};

}  // namespace game
