#pragma once
// A wall that blocks the hero until the wall-pass pickup: on WallPassCollected every wall turns passable for a
// while, and a hero flying into a passable wall breaks it, with a burst of particles and a sound. For a
// settling window after every turn to solid, a hero caught inside still breaks it, without particles.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

class SolidWall : public engine::Script {
public:
    static constexpr std::string_view WallParticlesName = "WallParticles";
    static constexpr std::string_view PassableWallLayer = "PassableWall";
    static constexpr std::string_view MissingLayerText = "No layer named PassableWall, the wall keeps its layer: ";

    float passDuration = 3.0f;  // seconds the wall stays passable
    std::shared_ptr<engine::AudioClip> breakSound;
    float particleLifetime = 3.0f;  // seconds from a break to the removal of the break particles
    float settleTime = 0.25f;       // seconds of the settling window after every turn to solid
    bool passable = false;
    // Of the wall and everything below it, its own first; the first is never switched.
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
    std::vector<engine::Ref<engine::Collider2D>> colliders;  // on the wall object itself
    engine::LayerMask solidLayer;  // holds the layer number the wall had at start, not a mask
    float passTimer = 0;           // seconds since the wall became passable
    engine::Ref<engine::Transform> particleRoot;  // the WallParticlesName child, when there is one
    std::vector<engine::Ref<engine::ParticleSystem>> particles;  // at or below the particle root
    bool settling = false;
    float settleTimer = 0;  // seconds of the current settling window

    void Start() override;
    void Update() override;
    void UpdateTimers();
    void MakeSolid();
    // Also while passable: the full duration starts again.
    void MakePassable();
    void OnSkill(engine::Component* sender);
    // The hero entering a passable wall breaks it with particles.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    // The hero leaving the wall's trigger, which it also does when the wall turns solid around it.
    void OnTriggerExit2D(engine::Collider2D& other) override;
    // Breaks the wall without particles while passable or settling.
    void OnHeroContact(engine::Collider2D& other);
    void KillParticle();

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<SolidWall>& m) {
        m("MakeSolid", &SolidWall::MakeSolid);
        m("MakePassable", &SolidWall::MakePassable);
        m("KillParticle", &SolidWall::KillParticle);
    }

private:
    void Break();
};

}  // namespace game
