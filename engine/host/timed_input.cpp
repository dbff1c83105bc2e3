/*
 * Replays a written sequence of touches. ParseTimedInput turns the whole text into a list ordered
 * by time, or fails on the first bad line, and TimedInput::Poll walks that list once, handing over
 * what is due. The walk stops at the first event still in the future, so it relies on that order.
 */
#include "engine/host/timed_input.hpp"

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"

namespace engine::host {

std::optional<std::vector<TimedTouch>> ParseTimedInput(const std::string& text, std::string& error) {
    static const std::map<std::string, TouchAction> phases = {
        {"down", TouchAction::Down}, {"move", TouchAction::Move}, {"up", TouchAction::Up}, {"cancel", TouchAction::Cancel}};
    std::vector<TimedTouch> events;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            auto j = nlohmann::json::parse(line);
            TimedTouch t;
            t.time = j.at("time").get<double>();
            auto phase = phases.find(j.at("phase").get<std::string>());
            if (phase == phases.end()) throw std::runtime_error("phase must be down, move, up or cancel");
            t.action = phase->second;
            if (j.contains("screen")) t.screen = Vector2(j["screen"].at(0).get<float>(), j["screen"].at(1).get<float>());
            if (j.contains("world")) t.world = Vector2(j["world"].at(0).get<float>(), j["world"].at(1).get<float>());
            // Equal times are allowed and keep their line order.
            if (!events.empty() && t.time < events.back().time) throw std::runtime_error("time goes backwards");
            events.push_back(t);
        } catch (const std::exception& e) {
            error = "input line " + std::to_string(number) + ": " + e.what();
            return std::nullopt;
        }
    }
    return events;
}

void TimedInput::Poll(InputFrame& frame) {
    // The small tolerance keeps rounding in the clock from delaying an event by a frame; a long
    // frame may release several at once.
    while (next_ < events_.size() && events_[next_].time <= Time::unscaledTime + 1e-9) {
        const TimedTouch& t = events_[next_++];
        // An event without a position, or a world one with no main camera, happens where the last
        // one did. World points are converted only now, with the camera as it stands in this
        // frame.
        Vector2 at = last_;
        if (t.screen) {
            at = *t.screen;
        } else if (t.world) {
            if (Camera* camera = Camera::main()) at = camera->WorldToScreenPoint(Vector3(t.world->x, t.world->y, 0));
        }
        last_ = at;
        frame.touches.push_back({0, t.action, at});
    }
}

}  // namespace engine::host
