#pragma once
// A switch receiver whose object goes away at a press of its channel.
#include "game/level_objects/push_button_listener.hpp"

namespace game {

class DestroyObjectOnButton : public PushButtonListener {
public:
    // Destroys its own object, without the press log line.
    void OnButtonPressed() override;
};

}  // namespace game
