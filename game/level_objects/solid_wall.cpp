/*
 * Switches a wall between solid and passable and breaks it when the hero touches it at the right
 * time. Start collects the parts, makes the wall solid and subscribes to the wall-pass
 * notification, which calls MakePassable. UpdateTimers ends the passable time through MakeSolid,
 * which opens the settling window. The trigger handlers read the passable and settling flags to
 * decide whether the contact breaks the wall, and both end in Break.
 */
#include "game/level_objects/solid_wall.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"

namespace game {

AMBRIX_COMPONENT(SolidWall);

namespace {

bool IsHero(const engine::Collider2D& other) { return other.gameObject()->tag == FlyLogic::PlayerTag; }

// Wraps each raw pointer in a Ref, keeping the order, so that the helpers below can test each one
// before use.
template <class T>
std::vector<engine::Ref<T>> Refs(const std::vector<T*>& items) {
    return {items.begin(), items.end()};
}

// Every renderer below the wall: its own renderer, which shows it solid or passable alike, stays as it is.
void SetGlowsEnabled(const std::vector<engine::Ref<engine::SpriteRenderer>>& renderers, const engine::GameObject* wall,
                     bool enabled) {
    for (auto& renderer : renderers)
        if (renderer && renderer->gameObject() != wall) renderer->SetEnabled(enabled);
}

void SetTriggers(const std::vector<engine::Ref<engine::Collider2D>>& colliders, bool trigger) {
    for (auto& collider : colliders)
        if (collider) collider->SetIsTrigger(trigger);
}

}  // namespace

void SolidWall::Start() {
    particleRoot = transform()->Find(WallParticlesName);
    if (particleRoot) particles = Refs(particleRoot->gameObject()->GetComponentsInChildren<engine::ParticleSystem>());
    for (auto& system : particles) system->Stop();
    // Must be read before MakeSolid, which writes this number back to the object.
    solidLayer = int(gameObject()->layer);
    colliders = Refs(GetComponents<engine::Collider2D>());
    renderers = Refs(gameObject()->GetComponentsInChildren<engine::SpriteRenderer>());
    // Needs the collider and renderer lists filled above. It also opens a settling window at the
    // start of the scene.
    MakeSolid();
    if (NotificationManager* hub = GameManager::GetNotificationManager())
        hub->AddListener(NotificationsKeyProvider::WallPassCollected,
                         NotificationManager::NotificationAction::Of(this, &SolidWall::OnSkill));
    else
        engine::Debug::LogError("No hub object: the wall never turns passable, " + ToString());
}

void SolidWall::Update() { UpdateTimers(); }

void SolidWall::UpdateTimers() {
    float dt = engine::Time::deltaTime;
    // Settling is stepped before the passable time, so a window opened by MakeSolid below starts
    // counting in the next frame.
    if (settling) {
        settleTimer += dt;
        if (settleTimer >= settleTime) {
            settleTimer = 0;
            settling = false;
        }
    }
    if (passable) {
        passTimer += dt;
        // With a duration of 3, the wall turns solid on the first frame whose total is above 3
        // seconds.
        if (passTimer > passDuration) MakeSolid();
    }
}

void SolidWall::MakeSolid() {
    gameObject()->layer = solidLayer;
    passable = false;
    // Turning the trigger off around a hero ends the overlap; the settling flag set below lets
    // that exit break the wall.
    SetTriggers(colliders, false);
    SetGlowsEnabled(renderers, gameObject(), false);
    settling = true;
}

void SolidWall::MakePassable() {
    passTimer = 0;
    passable = true;
    SetTriggers(colliders, true);
    SetGlowsEnabled(renderers, gameObject(), true);
    int layer = engine::LayerMask::NameToLayer(PassableWallLayer);
    // A missing layer is only logged: the colliders are already triggers, so the wall still counts
    // as passable.
    if (layer < 0)
        engine::Debug::LogError(std::string(MissingLayerText) + ToString());
    else
        gameObject()->layer = layer;
}

void SolidWall::OnSkill(engine::Component*) { MakePassable(); }

void SolidWall::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!passable || !IsHero(other)) return;
    if (particleRoot) {
        // Detached before Break, because deactivating the wall would also deactivate the particles
        // below it.
        particleRoot->SetParent(nullptr, true);
        for (auto& system : particles)
            if (system) system->Play();
        // Called by name, so KillParticle must stay in the method table.
        Invoke("KillParticle", particleLifetime);
    }
    Break();
}

void SolidWall::OnTriggerExit2D(engine::Collider2D& other) { OnHeroContact(other); }

void SolidWall::OnHeroContact(engine::Collider2D& other) {
    // An entry that already broke the wall leaves it inactive, and the exit that may follow must
    // not play the sound again.
    if (!(passable || settling) || !IsHero(other) || !gameObject()->activeSelf()) return;
    settling = false;
    Break();
}

void SolidWall::Break() {
    // The wall is switched off, not destroyed. The sound goes through the audio manager, so it
    // does not depend on the inactive object.
    gameObject()->SetActive(false);
    if (AudioManager* audio = GameManager::GetAudioManager()) audio->PlaySound(breakSound);
}

void SolidWall::KillParticle() {
    // The root no longer belongs to the wall after a break, so it has to be removed separately.
    if (particleRoot) DestroyImmediate(particleRoot->gameObject());
}

void SolidWall::Fields(engine::FieldVisitor& f) {
    f("passDuration", passDuration);
    f("breakSound", breakSound);
    f("particleLifetime", particleLifetime);
    f("settleTime", settleTime);
    f("passable", passable);
    f("renderers", renderers);
    f("colliders", colliders);
    f("solidLayer", solidLayer);
    f("passTimer", passTimer);
    f("particleRoot", particleRoot);
    f("particles", particles);
    f("settling", settling);
    f("settleTimer", settleTimer);
}

}  // namespace game
