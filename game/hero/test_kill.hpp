#pragma once
// A debugging aid: kills the hero on request (by name, from a button or the console).
#include "engine/core/script.hpp"

namespace game {

class testKill : public engine::Script {
public:
    // The first hero found gets an unforced kill.
    void KillHero();

    static void Methods(engine::MethodTable<testKill>& m);
};

}  // namespace game
