#pragma once
// A cannon's bullet: it goes when it hits an object tagged BulletStopTag and flies on past anything else.
#include <string_view>

#include "engine/core/script.hpp"

namespace game {

class CannonBullet : public engine::Script {
public:
    static constexpr std::string_view BulletStopTag = "BulletStop";

    void OnCollisionEnter2D(engine::Collision2D& collision) override;
};

}  // namespace game
