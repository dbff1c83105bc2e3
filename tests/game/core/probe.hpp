#pragma once
// A script that records the notifications it hears and can act inside each call.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "game/core/notification_manager.hpp"

namespace game_test {

using Action = game::NotificationManager::NotificationAction;

// The calls every probe heard, in order, by label.
inline std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

class Probe : public engine::Script {
public:
    std::string label;
    // Runs inside each call to On, after it has been recorded.
    std::function<void(Probe&)> onCall;
    engine::Component* lastSender = nullptr;
    int calls = 0;

    void On(engine::Component* sender) {
        ++calls;
        lastSender = sender;
        Heard().push_back(label);
        if (onCall) onCall(*this);
    }
    void OnOther(engine::Component*) { Heard().push_back(label + "'"); }

    Action Listener() { return Action::Of(this, &Probe::On); }
};

inline Probe* MakeProbe(const std::string& label) {
    auto* probe = engine::GameObject::Create(label)->AddComponent<Probe>();
    probe->label = label;
    return probe;
}

}  // namespace game_test
