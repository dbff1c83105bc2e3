#pragma once
// A cannon's bullet: it goes when it hits an object tagged BulletStopTag and flies on past anything else.
// A bullet in flight (its body simulated) also goes once it has been inside the play area and left it, or
// when it has flown for its lifetime, so that bullets hitting nothing do not pile up under the level.
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
class Rigidbody2D;
}  // namespace engine

namespace game {

class CannonBullet : public engine::Script {
public:
    static constexpr std::string_view BulletStopTag = "BulletStop";

    float lifetime = 10.0f;  // seconds of flight before the bullet goes

    engine::Ref<engine::Rigidbody2D> body;  // its own, taken at start
    float flightTime = 0;                   // seconds flown so far
    bool seenInPlayArea = false;            // it has been inside the play area

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
