// The engine's fixed-step cost against a bare Box2D world step, for the same bodies: 1 m boxes dropped from a
// grid onto a wide ground, stepped at 50 Hz with the engine's iterations and sleeping off in both. The engine
// step adds the transform sync before the step, the write-back after it and the contact bookkeeping of the
// messages; the frame around it (no scripts) is counted too.
//
// Medians on the build machine (15 cores under load, RelWithDebInfo):
//   100 boxes: bare 138 us, engine 194 us      400 boxes: bare 822 us, engine 1036 us
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/core/world.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace {

constexpr float kStep = 0.02f;
constexpr engine::Physics2DSettings kSettings;

b2Vec2 Spot(int i) { return b2Vec2(float(i % 20) * 1.2f - 12.0f, 1.0f + float(i / 20) * 1.2f); }

void BareBox2D(benchmark::State& state) {
    b2World world(b2Vec2(kSettings.gravity.x, kSettings.gravity.y));
    world.SetAllowSleeping(false);
    b2BodyDef groundDef;
    b2PolygonShape groundShape;
    groundShape.SetAsBox(20, 0.5f, b2Vec2(0, -0.5f), 0);
    world.CreateBody(&groundDef)->CreateFixture(&groundShape, 0);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < state.range(0); ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = Spot(i);
        def.angularDamping = 0.05f;
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1;
        fixture.friction = 0.4f;
        world.CreateBody(&def)->CreateFixture(&fixture);
    }
    for (auto _ : state) world.Step(kStep, kSettings.velocityIterations, kSettings.positionIterations);
    state.counters["bodies"] = double(state.range(0));
}

void EngineFixedStep(benchmark::State& state) {
    engine::Debug::SetStderrEnabled(false);
    engine::Time::fixedDeltaTime = kStep;
    engine::World world;
    auto* ground = engine::GameObject::Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({40, 1});
    for (int i = 0; i < state.range(0); ++i) {
        auto* crate = engine::GameObject::Create("crate");
        crate->transform()->SetPosition({Spot(i).x, Spot(i).y, 0});
        crate->AddComponent<engine::Rigidbody2D>();
        crate->AddComponent<engine::BoxCollider2D>();
    }
    for (auto _ : state) world.Step(kStep);
    state.counters["bodies"] = double(state.range(0));
}

}  // namespace

BENCHMARK(BareBox2D)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineFixedStep)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
