#pragma once
// Scripted input from a file of JSON lines, each a moment of play:
//   {"time": 1.5, "phase": "down", "screen": [640, 360]}     screen pixels, origin bottom-left
//   {"time": 1.7, "phase": "move", "world": [2.0, -1.0]}      world units, through the main camera
//   {"time": 1.9, "phase": "up"}
// Events are handed over in the first frame whose time has reached theirs; finger 0 is the one finger.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_backend.hpp"

namespace engine::host {

struct TimedTouch {
    double time = 0;
    TouchAction action = TouchAction::Down;
    std::optional<Vector2> screen;
    std::optional<Vector2> world;
};

// The events of the text, or nullopt with `error` naming the line that is wrong.
std::optional<std::vector<TimedTouch>> ParseTimedInput(const std::string& text, std::string& error);

class TimedInput : public InputBackend {
public:
    explicit TimedInput(std::vector<TimedTouch> events) : events_(std::move(events)) {}
    void Poll(InputFrame& frame) override;

private:
    std::vector<TimedTouch> events_;
    size_t next_ = 0;
    Vector2 last_;
};

}  // namespace engine::host
