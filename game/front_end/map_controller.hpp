#pragma once
// Zooms the level map along z with the pinch of two fingers (or the scroll axis) between two bounds, leans its
// own object after the accelerometer, and announces every change of the z position with MapMoved.
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/vector3.hpp"

namespace game {

class ContainerScaler;

class MapController : public engine::Script {
public:
    float minZ = 0;         // lower bound of the z position
    float maxZ = 0;         // upper bound of the z position
    float zoomSpeed = 0;    // z change per pixel of pinch per second
    float tiltYFactor = 0;  // degrees of y angle per g of sideways acceleration
    float tiltXFactor = 0;  // degrees of x angle per g of forward acceleration (negated)
    float tiltRate = 0;     // share per second of the angle easing
    engine::Ref<engine::Component> mapObject;  // the zoomed object; its transform moves along z
    engine::Ref<ContainerScaler> scaler;       // resized after each zoom change
    float z = 0;            // current z position
    float lastZ = 0;        // z at the last MapMoved
    // Zoom from input and tilt from the accelerometer; both off until the main menu switches them on.
    bool ZoomEnabled = false;
    bool TiltEnabled = false;

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<MapController>& m);

    void Start() override;
    void Update() override;
    // Takes z again from this object's own transform, after the map centring moved it.
    void Refresh();
    // 1 at minZ (zoomed in), falling to 0 at maxZ. Bounds that leave no range count z at or below minZ as 1.
    float GetZoomProgress() const;
    // The z a zoom step from 0 (minZ) to 1 (maxZ) stands for, within the bounds.
    float ZoomZ(float zoom) const;
    // Bounds with maxZ above minZ; others are logged at start and the map does not zoom.
    bool HasZoomRange() const { return maxZ > minZ; }

private:
    void Zoom(float pinchDelta);
    void Tilt(engine::Vector3 acceleration);
    void AnnounceMove();
    void ResizeContainer();

    bool reportedNoInput_ = false;
};

}  // namespace game
