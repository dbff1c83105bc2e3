#pragma once
// Draws the dotted path that leads to one level on the level map: dashes of dots along the Bezier curve of a
// PolyBezier on this object or a child, each dot a particle of one emitter on a hidden child. The path is
// drawn at once or revealed dash by dash; the reveal announces its start, every step of its head and its end.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/coroutine.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"
#include "engine/render/ellipsoid_particle_emitter.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle.hpp"
#include "game/level_objects/bezier_complex.hpp"

namespace game {

class MapPathRenderer : public engine::Script {
public:
    static constexpr std::string_view PathEmitterName = "PathDots";
    // Where every dot that is not on the path waits, in the emitter's space.
    static constexpr engine::Vector3 ParkingPosition{5000, 5000, 0};
    // The z of the dots on the path, in the emitter's space.
    static constexpr float DotZ = 0.1f;
    static constexpr engine::Color DotColor{0, 0, 0, 1};

    int dotCount = 150;                          // particles emitted for one drawing
    std::shared_ptr<engine::Material> dotMaterial;
    float dotSize = 1.0f;                        // units across, every particle
    int dotsPerDash = 4;                         // at least 1
    float dashSpacing = 3.0f;                    // divisor of the curve step between two dots of a dash
    engine::Ref<engine::EllipsoidParticleEmitter> emitter;
    float stepDelay = 1.0f;                      // seconds between two dashes of the reveal; 0.1 once started
    std::optional<BezierComplex> curve;          // taken from the PolyBezier at start
    std::vector<engine::Particle> particles;     // working copy of the emitter's particles
    engine::Vector2 headPosition;                // world x, y of the last dot the reveal placed

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<MapPathRenderer>& m);

    void Start() override;
    // True reveals the path dash by dash (the first dash within this call), false draws it all at once.
    // Each drawing starts from a fresh emission, replacing what was drawn before.
    void Draw(bool animated);
    // Turns the emitter's continuous emission off; the dots already placed stay.
    void StopEmitting();
    // The level this path leads to, read from the object's name; 0 when the name holds no number.
    int GetLevelNumber() const;
    // Takes the curve again from the PolyBezier on this object or a child, when there is one.
    void RefreshCurve();
    // Editor command: adopts the dot count of an older particle system under this object and removes it.
    void KillOldPs();

    void CreateEmitter();
    void DrawPoints();
    engine::Coroutine DrawPointsAnimation();

private:
    // The dash layout of one drawing, after a fresh emission with every particle parked.
    struct Layout {
        int n = 0;          // particles emitted
        int dashes = 0;
        float dotStep = 0;  // curve parameter between two dots of a dash
        float dashStep = 0; // curve parameter between two dashes
    };

    // Start's set-up: the curve, then the emitter. False (logged) when there is no PolyBezier.
    bool SetUp();
    bool ReadyToDraw();
    Layout Prepare();
    void Park(engine::Particle& particle) const;
    void Place(engine::Particle& particle, engine::Vector3 position) const;
    void Announce(std::string_view name);
};

}  // namespace game
