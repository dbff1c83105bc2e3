#pragma once
// Fires copies of its bullet template at its own world position: the first after firstDelay, then one every
// interval, at most one per frame. It gives the copy no velocity; making the copy's body dynamic hands it to
// physics. A template that is missing, or that has no Rigidbody2D to hand over, is logged at start and the
// cannon never fires; its timer keeps running.
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
class GameObject;
}  // namespace engine

namespace game {

class Cannon : public engine::Script {
public:
    static constexpr std::string_view CannonNoBulletMessage = "Cannon without a bullet prefab, it never fires: ";
    static constexpr std::string_view BulletWithoutBodyMessage =
        "Cannon bullet prefab without a Rigidbody2D, the cannon never fires: ";

    float interval = 1.0f;    // seconds between shots
    float firstDelay = 1.0f;  // seconds before the first shot
    engine::Ref<engine::GameObject> bulletPrefab;  // carries a Rigidbody2D
    float timer = 0;          // seconds to the next shot

    void Start() override;
    void Update() override;

    void Fields(engine::FieldVisitor& f);

private:
    bool CanFire() const;
    void Fire();
};

}  // namespace game
