#include "game/level_objects/cannon_bullet.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collision2d.hpp"

namespace game {

AMBRIX_COMPONENT(CannonBullet);

void CannonBullet::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (collision.gameObject->tag == BulletStopTag) Destroy(gameObject());
}

}  // namespace game
