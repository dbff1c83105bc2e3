#pragma once
// The hero's teleport aim: a touch that begins on the hero and is dragged shows, every physics step, a line
// from the hero to a free target and a marker; releasing it while a target shows hands the target to the hero.
// Sits on a direct child of the hero.
#include <memory>
#include <string_view>

#include "engine/core/coroutine.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/vector2.hpp"

namespace engine {
class FieldVisitor;
class GameObject;
class LineRenderer;
class Material;
}  // namespace engine

namespace game {

class FlyLogic;

class AmbrixInput : public engine::Script {
public:
    // The physics layer a touch must hit to start aiming.
    static constexpr std::string_view HeroLayerName = "Hero";
    static constexpr std::string_view AimLineObjectName = "AimLine";

    float aimClearRadius = 0.6f;  // units: obstacle test at the finger's point
    float freeSpotRadius = 1.0f;  // units: obstacle test at each candidate of the free-spot search
    float freeSpotSteps = 30;     // candidates of the free-spot search
    engine::Ref<engine::GameObject> markerPrefab;
    std::shared_ptr<engine::Material> lineMaterial;  // its main texture is tiled along the line
    int minTiling = 20;
    int maxTiling = 50;
    float tilesPerUnit = 2;        // texture tiles per unit of line length
    float lineStartWidth = 0.35f;  // units, at the hero
    float lineEndWidth = 0.15f;    // units, at the target
    engine::Ref<FlyLogic> hero;
    bool dragging = false;         // a drag that began on the hero is in progress
    engine::Vector2 aimTarget;     // the last valid target (world point)
    // Active exactly while a valid target shows; that is what makes a release valid.
    engine::Ref<engine::GameObject> marker;
    engine::Ref<engine::LineRenderer> aimLine;

    void Start() override;
    void OnDestroy() override;

    void OnTouchBegan(engine::Component* sender);
    void OnTouchEnded(engine::Component* sender);
    void OnLevelCompleted(engine::Component* sender);
    void StopDragging();

    // Re-evaluates the aim after every physics step while dragging; hides the marker when the drag ends.
    engine::Coroutine ShowNewPosition();
    void UpdateAim();
    // Shows a valid aim at (x, y), unless the hero is dead.
    void DrawAim(float x, float y);

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<AmbrixInput>& m);

private:
    void ShowMarker(bool shown);

    engine::CoroutineHandle aiming_;
};

}  // namespace game
