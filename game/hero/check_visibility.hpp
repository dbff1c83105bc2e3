#pragma once
// On the hero: kills it, through any shield, once it is no longer strictly inside the play area, and counts
// that death.
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Camera;
class FieldVisitor;
}

namespace game {

class FlyLogic;

class CheckVisibility : public engine::Script {
public:
    static constexpr std::string_view OutOfViewDeathsKey = "out_of_view_deaths";
    static constexpr std::string_view OutOfViewLogMessage = "The hero left the play area";

    engine::Ref<engine::Camera> viewCamera;  // the main camera, taken at start
    engine::Ref<FlyLogic> hero;              // the one on this object, taken at start

    void Start() override;
    void Update() override;
    bool IsInsidePlayArea() const;

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
