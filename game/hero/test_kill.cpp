/*
 * Looks up a hero in the scene when called by name and kills it unforced, or logs an error when
 * there is none.
 */
#include "game/hero/test_kill.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/hero/fly_logic.hpp"

namespace game {

AMBRIX_COMPONENT(testKill);

void testKill::KillHero() {
    if (FlyLogic* hero = engine::FindObjectOfType<FlyLogic>())
        hero->Kill(false);
    else
        engine::Debug::LogError("No hero to kill: " + ToString());
}

void testKill::Methods(engine::MethodTable<testKill>& m) { m("KillHero", &testKill::KillHero); }

}  // namespace game
