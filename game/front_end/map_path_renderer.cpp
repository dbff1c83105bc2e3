/*
 * Lays particles along a Bezier curve in dashes, either in one pass or as a coroutine that adds a
 * dash per step. Both ways go through ReadyToDraw, which runs the set-up if it has not happened
 * yet, and Prepare, which emits fresh particles and works out the spacing. They then edit the
 * shared particles copy and hand it back with SetParticles; until that call nothing they placed
 * shows. The reveal broadcasts its progress with this object as sender, which lets MenuLogic tell
 * whose path has ended.
 */
#include "game/front_end/map_path_renderer.hpp"

#include <algorithm>
#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/core/scene_manager.hpp"
#include "game/level_objects/poly_bezier.hpp"

namespace game {

AMBRIX_COMPONENT(MapPathRenderer);

using engine::Particle;
using engine::Vector2;
using engine::Vector3;
using Keys = NotificationsKeyProvider;

void MapPathRenderer::Fields(engine::FieldVisitor& f) {
    f("dotCount", dotCount);
    f("dotMaterial", dotMaterial);
    f("dotSize", dotSize);
    f("dotsPerDash", dotsPerDash);
    f("dashSpacing", dashSpacing);
}

void MapPathRenderer::Methods(engine::MethodTable<MapPathRenderer>& m) {
    m("Draw", &MapPathRenderer::Draw);
    m("StopEmitting", &MapPathRenderer::StopEmitting);
    m("RefreshCurve", &MapPathRenderer::RefreshCurve);
    m("KillOldPs", &MapPathRenderer::KillOldPs);
}

void MapPathRenderer::Start() {
    // Replaces the member's default of one second. The reveal reads stepDelay at each wait, so one
    // begun before Start picks up the shorter delay from its next wait on.
    stepDelay = 0.1f;
    SetUp();
}

bool MapPathRenderer::SetUp() {
    RefreshCurve();
    if (!curve) {
        engine::Debug::LogError(ToString() + ": no PolyBezier on the path or its children; the path is not drawn");
        return false;
    }
    CreateEmitter();
    return true;
}

void MapPathRenderer::RefreshCurve() {
    // An earlier curve is kept when no PolyBezier is found, so SetUp fails only if there has never
    // been one.
    if (auto* bezier = GetComponentInChildren<PolyBezier>()) curve = bezier->path;
}

void MapPathRenderer::CreateEmitter() {
    // SetUp can run from Start and again from ReadyToDraw; an emitter that still exists is reused,
    // not doubled.
    if (emitter) return;
    engine::GameObject* child = engine::GameObject::Create(std::string(PathEmitterName));
    child->hideFlags = engine::HideAndDontSave;
    child->transform()->SetParent(transform());
    child->transform()->SetLocalPosition(Vector3::zero);
    emitter = child->AddComponent<engine::EllipsoidParticleEmitter>();
    // Particle positions are then relative to the child, which sits at the path's origin, so the
    // dots follow the map as it moves.
    emitter->useWorldSpace = false;
    auto* dots = child->AddComponent<engine::ParticleRenderer>();
    dots->shadowCastingMode = engine::ShadowCastingMode::Off;
    dots->receiveShadows = false;
    dots->useLightProbes = false;
    dots->material = dotMaterial;
}

// A level button may ask for its path before this component has started; the set-up then runs first.
bool MapPathRenderer::ReadyToDraw() {
    if ((!emitter || !curve) && !SetUp()) return false;
    // Prepare divides by dotsPerDash, so zero must not get past this check.
    if (dotsPerDash >= 1) return true;
    engine::Debug::LogError(ToString() + ": dotsPerDash is " + std::to_string(dotsPerDash) +
                            ", it must be at least 1; the path is not drawn");
    return false;
}

void MapPathRenderer::Draw(bool animated) {
    if (animated)
        StartCoroutine(DrawPointsAnimation());
    else
        DrawPoints();
}

void MapPathRenderer::StopEmitting() {
    if (emitter) emitter->emit = false;
}

int MapPathRenderer::GetLevelNumber() const { return SceneManager::LevelNumberOf(gameObject()->name); }

void MapPathRenderer::KillOldPs() {
    auto* old = GetComponentInChildren<engine::ParticleSystem>();
    if (!old) return;
    // Read before the system is destroyed below.
    dotCount = old->maxParticles;
    // A system on the path's own object goes alone: the path and its curve stay.
    if (old->gameObject() == gameObject())
        engine::Object::DestroyImmediate(old);
    else
        engine::Object::DestroyImmediate(old->gameObject());
}

void MapPathRenderer::Park(Particle& particle) const {
    particle.position = ParkingPosition;
    particle.color = DotColor;
    particle.size = dotSize;
}

void MapPathRenderer::Place(Particle& particle, Vector3 position) const {
    particle.position = {position.x, position.y, DotZ};
    particle.color = DotColor;
    particle.size = dotSize;
}

MapPathRenderer::Layout MapPathRenderer::Prepare() {
    // Clearing first makes the count read below that of this emission alone, and switching emit
    // off afterwards keeps further particles from joining it.
    emitter->ClearParticles();
    emitter->Emit(dotCount);
    emitter->emit = false;
    Layout layout;
    layout.n = emitter->particleCount();
    particles = emitter->particles();
    // Whole dashes only: 150 dots at 4 per dash give 37 dashes, and the 2 dots left over stay
    // parked.
    layout.dashes = layout.n / dotsPerDash;
    if (layout.dashes > 0) {
        // With 150 dots, dashSpacing 3 and 37 dashes, dotStep is about 0.0022 and dashStep about
        // 0.027. A dash of 4 advances t by about 0.036, so t passes 1 after 28 dashes and the rest
        // have no place on the curve. With no whole dash both steps stay 0, which avoids dividing
        // by zero.
        layout.dotStep = 1.0f / (float(layout.n) * dashSpacing);
        layout.dashStep = 1.0f / float(layout.dashes);
    }
    for (Particle& particle : particles) Park(particle);
    return layout;
}

void MapPathRenderer::DrawPoints() {
    if (!ReadyToDraw()) return;
    const Layout layout = Prepare();
    float t = 0;
    for (int d = 0; d < layout.dashes; ++d) {
        const int end = std::clamp(dotsPerDash * (d + 1), 0, layout.n);
        for (int k = d * dotsPerDash; k < end; ++k) {
            Vector3 position = ParkingPosition;
            // Dots whose t has run past the end of the curve keep the parking x and y.
            if (t >= 0 && t < 1) position = curve->GetPoint(t);
            Place(particles[k], position);
            t += layout.dotStep;
        }
        t += layout.dashStep;
    }
    emitter->SetParticles(particles);
}

engine::Coroutine MapPathRenderer::DrawPointsAnimation() {
    // A path that cannot be drawn still ends its part of the reveal chain, so the paths after it are revealed.
    if (!ReadyToDraw()) {
        Announce(Keys::MapPathAnimationFinished);
        co_return;
    }
    Announce(Keys::MapPathAnimationStarted);
    const Layout layout = Prepare();
    float t = 0;
    Vector2 head;
    for (int d = 0; d < layout.dashes; ++d) {
        const int end = std::clamp(dotsPerDash * (d + 1), 0, layout.n);
        // Runs to the last particle, not just to the end of the dash: the dots of later dashes are
        // parked again, while those of earlier dashes keep their places.
        for (int k = d * dotsPerDash; k < layout.n; ++k) {
            if (k >= end || t < 0 || t > 1) {
                Park(particles[k]);
                continue;
            }
            Vector3 point = curve->GetPoint(t);
            Place(particles[k], point);
            t += layout.dotStep;
            head = {point.x, point.y};
        }
        t += layout.dashStep;
        // A head still at the origin counts as no dot placed and is not announced. Once t has
        // passed the end, head keeps its last value, so the remaining dashes announce the same
        // point and still wait their turn.
        if (head.sqrMagnitude() > engine::Mathf::Epsilon) {
            Vector3 origin = transform()->position();
            // Adds the object's world position only; its rotation and scale do not enter the sum.
            headPosition = Vector2(origin.x, origin.y) + head;
            Announce(Keys::MapPathPointMoved);
        }
        // The emitter may have gone with its child object while the reveal waited.
        if (!emitter) co_return;
        emitter->SetParticles(particles);
        co_await engine::WaitForSeconds{stepDelay};
    }
    Announce(Keys::MapPathAnimationFinished);
}

void MapPathRenderer::Announce(std::string_view name) {
    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!hub) {
        engine::Debug::LogError(ToString() + ": no notification hub to announce " + std::string(name));
        return;
    }
    hub->Broadcast(name, this);
}

}  // namespace game
