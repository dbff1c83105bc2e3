#pragma once
#include "engine/core/component.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

// The unlock state of one level. A component so that it can travel as the sender of LevelCompleted; it is
// made directly and never attached to an object.
class Level : public engine::Component {
public:
    Level(int id, bool unlocked) : id(id), unlocked(unlocked) {}

    int id;         // level number, 1 to 60 (entry 0 of the table is used by no level)
    bool unlocked;  // the level may be played

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
