#include "game/hero/check_visibility.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/camera.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/death_counter.hpp"
#include "game/hero/fly_logic.hpp"
#include "game/hero/screen_properties.hpp"

namespace game {

AMBRIX_COMPONENT(CheckVisibility);

void CheckVisibility::Start() {
    viewCamera = engine::Camera::main();
    hero = GetComponent<FlyLogic>();
}

bool CheckVisibility::IsInsidePlayArea() const {
    return ScreenProperties::IsStrictlyInside(viewCamera->WorldToViewportPoint(hero->transform()->position()));
}

// The hero held at the goal once the level has ended may drift out of view as the camera goes on: it is not
// killed then.
void CheckVisibility::Update() {
    if (!viewCamera || !hero) {
        engine::Debug::LogError(std::string(viewCamera ? "No hero" : "No main camera") + " to check the play area: " +
                                ToString());
        return;
    }
    if (IsInsidePlayArea() || !hero->vulnerable || hero->levelEnded) return;
    engine::Debug::Log(std::string(OutOfViewLogMessage));
    CountDeath(OutOfViewDeathsKey, NotificationsKeyProvider::OutOfViewDeaths30, this);
    hero->Kill(true);
}

void CheckVisibility::Fields(engine::FieldVisitor& f) {
    f("viewCamera", viewCamera);
    f("hero", hero);
}

}  // namespace game
