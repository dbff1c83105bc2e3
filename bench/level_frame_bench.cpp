// A real headless frame of a level against its floor, a bare Box2D step of the very same bodies, and the heap
// allocations of a steady frame. The level is played by its solution script up to a stretch of plain flight;
// there each frame is timed, paired with one step of a Box2D world copied from the engine's own world at the
// start of the stretch (bodies, fixtures, joints and the layer filter, no scripts, no messages).
// Figures: medians of the paired times over every frame of every run, their ratio, allocations per frame.
//
// To follow a heavier level, add its stretch to kStretches.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "bench/level_session.hpp"
#include "bench/paired.hpp"
#include "engine/core/file_writer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/box2d_bridge.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"

namespace {

// Frames of plain flight: no touch, pickup, switch or scene change falls in them.
struct Stretch {
    int level;
    int firstFrame;
    int frames;
};
const Stretch kStretches[] = {
    {8, 40, 38},
    {60, 88, 15},
};
constexpr int kRuns = 20;

// The engine's Box2D world copied body by body, with a contact filter that answers by the same layer matrix.
class BareWorld : public b2ContactFilter {
public:
    explicit BareWorld(engine::Physics2D& physics) : settings_(physics.settings) {
        b2World& from = physics.box2d();
        world_ = std::make_unique<b2World>(from.GetGravity());
        world_->SetAllowSleeping(from.GetAllowSleeping());
        world_->SetWarmStarting(from.GetWarmStarting());
        world_->SetContinuousPhysics(from.GetContinuousPhysics());
        world_->SetSubStepping(from.GetSubStepping());
        world_->SetContactFilter(this);
        std::map<const b2Body*, b2Body*> copies;
        for (b2Body* body = from.GetBodyList(); body; body = body->GetNext()) copies[body] = CopyBody(*body);
        for (b2Joint* joint = from.GetJointList(); joint; joint = joint->GetNext())
            CopyJoint(*joint, copies.at(joint->GetBodyA()), copies.at(joint->GetBodyB()));
    }

    void Step() { world_->Step(bench::kFrameTime, settings_.velocityIterations, settings_.positionIterations); }
    int bodies() const { return world_->GetBodyCount(); }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        int layerA = int(a->GetUserData().pointer), layerB = int(b->GetUserData().pointer);
        return layerA < 0 || layerB < 0 || settings_.LayersCollide(layerA, layerB);
    }

private:
    b2Body* CopyBody(const b2Body& body) {
        b2BodyDef def;
        def.type = body.GetType();
        def.position = body.GetPosition();
        def.angle = body.GetAngle();
        def.linearVelocity = body.GetLinearVelocity();
        def.angularVelocity = body.GetAngularVelocity();
        def.linearDamping = body.GetLinearDamping();
        def.angularDamping = body.GetAngularDamping();
        def.allowSleep = body.IsSleepingAllowed();
        def.awake = body.IsAwake();
        def.fixedRotation = body.IsFixedRotation();
        def.bullet = body.IsBullet();
        def.enabled = body.IsEnabled();
        def.gravityScale = body.GetGravityScale();
        b2Body* copy = world_->CreateBody(&def);
        for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fixture;
            fixture.shape = f->GetShape();
            fixture.friction = f->GetFriction();
            fixture.restitution = f->GetRestitution();
            fixture.restitutionThreshold = f->GetRestitutionThreshold();
            fixture.density = f->GetDensity();
            fixture.isSensor = f->IsSensor();
            fixture.filter = f->GetFilterData();
            const engine::Collider2D* collider = engine::ColliderOf(const_cast<b2Fixture*>(f));
            fixture.userData.pointer = uintptr_t(collider ? collider->gameObject()->layer : -1);
            copy->CreateFixture(&fixture);
        }
        b2MassData mass;
        body.GetMassData(&mass);
        if (body.GetType() == b2_dynamicBody) copy->SetMassData(&mass);
        return copy;
    }

    void CopyJoint(const b2Joint& joint, b2Body* a, b2Body* b) {
        if (joint.GetType() == e_revoluteJoint) {
            auto& j = static_cast<const b2RevoluteJoint&>(joint);
            b2RevoluteJointDef def;
            def.bodyA = a;
            def.bodyB = b;
            def.collideConnected = j.GetCollideConnected();
            def.localAnchorA = j.GetLocalAnchorA();
            def.localAnchorB = j.GetLocalAnchorB();
            def.referenceAngle = j.GetReferenceAngle();
            def.enableLimit = j.IsLimitEnabled();
            def.lowerAngle = j.GetLowerLimit();
            def.upperAngle = j.GetUpperLimit();
            def.enableMotor = j.IsMotorEnabled();
            def.motorSpeed = j.GetMotorSpeed();
            def.maxMotorTorque = j.GetMaxMotorTorque();
            world_->CreateJoint(&def);
        } else if (joint.GetType() == e_distanceJoint) {
            auto& j = static_cast<const b2DistanceJoint&>(joint);
            b2DistanceJointDef def;
            def.bodyA = a;
            def.bodyB = b;
            def.collideConnected = j.GetCollideConnected();
            def.localAnchorA = j.GetLocalAnchorA();
            def.localAnchorB = j.GetLocalAnchorB();
            def.length = j.GetLength();
            def.minLength = j.GetMinLength();
            def.maxLength = j.GetMaxLength();
            def.stiffness = j.GetStiffness();
            def.damping = j.GetDamping();
            world_->CreateJoint(&def);
        } else {
            throw std::runtime_error("the bare world copies revolute and distance joints only");
        }
    }

    engine::Physics2DSettings settings_;
    std::unique_ptr<b2World> world_;
};

// Apart, so a profiler can collect the steady frames alone (valgrind --toggle-collect=*SteadyFrame*).
[[gnu::noinline]] void SteadyFrame(bench::LevelSession& session) { session.Step(); }

void BM_LevelFrame(benchmark::State& state, Stretch stretch) {
    std::vector<double> frames, bare;
    long allocated = 0;
    int bodies = 0;
    for (auto _ : state) {
        bench::LevelSession session(stretch.level);
        session.Step(stretch.firstFrame);
        // Saves asked for on the way are written before the stretch: the writer thread's allocations are not the
        // frame's, and the counter sees every thread.
        engine::FileWriter::Flush();
        BareWorld floor(engine::Physics2D::Current());
        bodies = floor.bodies();
        double total = 0;
        for (int i = 0; i < stretch.frames; ++i) {
            long before = bench::allocations.load();
            double frame = bench::Microseconds([&] { SteadyFrame(session); });
            allocated += bench::allocations.load() - before;
            frames.push_back(frame);
            bare.push_back(bench::Microseconds([&] { floor.Step(); }));
            total += frame;
        }
        state.SetIterationTime(total * 1e-6);
    }
    double frame = bench::Median(frames), step = bench::Median(bare);
    state.counters["frame_us"] = frame;
    state.counters["bare_step_us"] = step;
    state.counters["frame/bare"] = frame / step;
    state.counters["allocs/frame"] = double(allocated) / double(frames.size());
    state.counters["bodies"] = bodies;
}

const bool kRegistered = [] {
    for (const Stretch& s : kStretches)
        benchmark::RegisterBenchmark(("LevelFrame/level" + std::to_string(s.level)).c_str(), BM_LevelFrame, s)
            ->UseManualTime()
            ->Iterations(kRuns)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
