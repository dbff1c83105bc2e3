/*
 * Builds a path object with a straight, known curve and checks which dots the renderer puts on it,
 * both for a drawing made at once and for the reveal that adds one dash per step. The fixture
 * makes the path, the tests step the world by hand so that it starts, then call Draw and read the
 * emitter's particles. Three probes listen to the path's notifications, and a list keeps the head
 * announced with each dash. Fields such as dotCount are set after the path is made but before it
 * draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/ellipsoid_particle_emitter.hpp"
#include "engine/render/particle_system.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/front_end/map_path_renderer.hpp"
#include "game/level_objects/poly_bezier.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::GameObject;
using engine::LogType;
using engine::Particle;
using engine::Vector2;
using engine::Vector3;
using game::MapPathRenderer;
using Keys = game::NotificationsKeyProvider;
using namespace game_test;

namespace {

// The path object stands at (10, 20); its curve is the straight line from (1, 2) to (10, 2) with evenly
// spaced handles, so the curve point at t is (1 + 9t, 2).
const Vector3 kOrigin{10, 20, 0};
// With the handles a third of the way in from each end, the cubic is linear in t: t = 0 gives 1, t
// = 0.5 gives 5.5 and t = 1 gives 10.
float CurveX(double t) { return float(1 + 9 * t); }
constexpr float kDotSize = 0.5f;

// The ends are included with a small tolerance, because a reveal may place a dot exactly at t = 1.
// A parked dot fails on its y of 5000 even when it has the dots' z.
bool OnCurve(const Particle& p) {
    return std::abs(p.position.z - MapPathRenderer::DotZ) < 1e-6f && std::abs(p.position.y - 2) < 1e-4f &&
           p.position.x > 1 - 1e-4f && p.position.x < 10 + 1e-4f;
}
// Compares x and y only: the z of a parked particle depends on whether it belongs to a dash, and
// is checked separately.
bool Parked(const Particle& p) { return p.position.x == 5000 && p.position.y == 5000; }
int CountOnCurve(const std::vector<Particle>& particles) {
    return int(std::count_if(particles.begin(), particles.end(), OnCurve));
}

class MapPathRendererTest : public GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        MakeHub(world);
        // The listeners are added through GameManager, so the hub is made first. Each pair holds
        // the address of a fixture member, which lets one loop fill the pointer and register the
        // probe.
        for (auto [name, probe] : {std::pair{Keys::MapPathAnimationStarted, &started},
                                   {Keys::MapPathPointMoved, &moved}, {Keys::MapPathAnimationFinished, &finished}}) {
            *probe = MakeProbe(std::string(name));
            game::GameManager::GetNotificationManager()->AddListener(name, (*probe)->Listener());
        }
        // headPosition changes with the next dash, so it is copied during the announcement. The
        // cast relies on the sender being the renderer itself.
        moved->onCall = [this](Probe& p) { heads.push_back(static_cast<MapPathRenderer*>(p.lastSender)->headPosition); };
    }

    // A started path named `name` whose curve, on a child, has the given points.
    MapPathRenderer* MakePath(std::vector<Vector3> points = {{1, 2, 0}, {10, 2, 0}},
                              const std::string& name = "MapPath7") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(kOrigin);
        GameObject* curve = GameObject::Create("Curve");
        curve->transform()->SetParent(go->transform());
        auto& path = curve->AddComponent<game::PolyBezier>()->path;
        // All three lists start as copies of the points, so the outermost handles, and both
        // handles of a single point, stay on their points. The loop then moves the handles between
        // neighbours: from x = 1 to x = 10 they land on 4 and 7.
        path.points = path.inHandles = path.outHandles = points;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            Vector3 third = (points[i + 1] - points[i]) * (1.0f / 3);
            path.outHandles[i] = points[i] + third;
            path.inHandles[i + 1] = points[i + 1] - third;
        }
        auto* renderer = go->AddComponent<MapPathRenderer>();
        renderer->dotSize = kDotSize;
        return renderer;
    }

    // Draws from inside a frame, as the level buttons do, so that the reveal's waits count from that frame.
    void DrawInFrame(MapPathRenderer* path, bool animated) {
        // The frame is as long as stepDelay is after the start, so each later Step(0.1f) brings
        // one more dash.
        world.RunAtEndOfFrame([path, animated] { path->Draw(animated); });
        world.Step(0.1f);
    }

    // This is the emitter's own list, not a copy. The emitter must exist, so the path has to have
    // started or drawn before.
    static const std::vector<Particle>& Dots(MapPathRenderer* path) { return path->emitter->particles(); }

    Probe* started = nullptr;
    Probe* moved = nullptr;
    Probe* finished = nullptr;
    std::vector<Vector2> heads;
};

TEST_F(MapPathRendererTest, StartMakesOneHiddenEmitterChildAtThePathsOrigin) {
    auto material = std::make_shared<engine::Material>();
    MapPathRenderer* path = MakePath();
    path->dotMaterial = material;
    // Starting the path replaces the initial delay of 1 by 0.1, which is the frame length the
    // reveal tests step with.
    EXPECT_FLOAT_EQ(path->stepDelay, 1.0f);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(path->stepDelay, 0.1f);
    ASSERT_TRUE(path->curve.has_value());
    EXPECT_EQ(path->curve->points.size(), 2u);
    ASSERT_TRUE(path->emitter);
    // The start has already made the emitter. Calling this again must not add a second child,
    // which the count at the end of the test would show.
    path->CreateEmitter();

    GameObject* child = path->emitter->gameObject();
    EXPECT_EQ(child->name, MapPathRenderer::PathEmitterName);
    EXPECT_EQ(child->hideFlags, 61);
    EXPECT_EQ(child->transform()->parent(), path->transform());
    EXPECT_EQ(child->transform()->localPosition(), Vector3::zero);
    // The particles are held in the path's own space. That is why dots are compared with the bare
    // curve, while a head position has kOrigin added.
    EXPECT_FALSE(path->emitter->useWorldSpace);
    auto* dots = child->GetComponent<engine::ParticleRenderer>();
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->material, material);
    EXPECT_EQ(dots->shadowCastingMode, engine::ShadowCastingMode::Off);
    EXPECT_FALSE(dots->receiveShadows);
    EXPECT_FALSE(dots->useLightProbes);
    EXPECT_EQ(path->GetComponentsInChildren<engine::EllipsoidParticleEmitter>().size(), 1u);
}

// The immediate drawing: which particles land on the curve and which stay parked.
struct LayoutCase {
    int dotCount;
    int dotsPerDash;
    float dashSpacing;
    int onCurve;   // particles 0 to onCurve - 1 are on the curve
    int inDashes;  // particles of a dash (parked ones get the dots' z); the rest keep the parking z
};
// The counts fit a dot step of 1 / (dotCount * dashSpacing) and a gap of 1 / (number of whole
// dashes). For 5 dots, 1 per dash and spacing 1, both are 0.2, so the dots fall at t = 0, 0.4,
// 0.8, 1.2 and 1.6, and three are on the curve. For the defaults a dash starts every 4/450 + 1/37,
// about 0.0359: dash 27, counted from 0, ends near 0.976, and dash 28 would start near 1.006.
const LayoutCase kLayoutCases[] = {
    {150, 4, 3.0f, 112, 148},  // the defaults: 37 dashes, only 28 of them before the curve's end
    {10, 4, 3.0f, 8, 8},       // 2 dashes; particles 8 and 9 in none
    {3, 4, 3.0f, 0, 0},        // fewer particles than one dash
    {5, 1, 1.0f, 3, 5},        // t also grows over a dash step, so every other slot lands on the curve
    {2, 2, 0.5f, 1, 2},        // the second dot falls on t = 1 exactly, which the immediate drawing leaves off
};

TEST_F(MapPathRendererTest, DrawAtOncePlacesTheDashesThatFallBeforeTheCurvesEnd) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE("dotCount " + std::to_string(c.dotCount) + ", dotsPerDash " + std::to_string(c.dotsPerDash));
        MapPathRenderer* path = MakePath();
        path->dotCount = c.dotCount;
        path->dotsPerDash = c.dotsPerDash;
        path->dashSpacing = c.dashSpacing;
        world.Step(0.1f);
        path->Draw(false);

        const auto& dots = Dots(path);
        ASSERT_EQ(int(dots.size()), c.dotCount);
        for (int k = 0; k < c.dotCount; ++k) {
            SCOPED_TRACE("particle " + std::to_string(k));
            EXPECT_EQ(OnCurve(dots[k]), k < c.onCurve);
            if (k >= c.onCurve) {
                EXPECT_TRUE(Parked(dots[k]));
                EXPECT_FLOAT_EQ(dots[k].position.z, k < c.inDashes ? MapPathRenderer::DotZ : 0.0f);
            }
            EXPECT_EQ(dots[k].color, engine::Color(0, 0, 0, 1));
            EXPECT_FLOAT_EQ(dots[k].size, kDotSize);
        }
        // A drawing at once leaves emission switched off and does not touch headPosition, which
        // only moves with a reveal.
        EXPECT_FALSE(path->emitter->emit);
        EXPECT_EQ(path->headPosition, Vector2::zero);
    }
    EXPECT_EQ(started->calls + moved->calls + finished->calls, 0);
}

TEST_F(MapPathRendererTest, DotsOfADashAreOneStepApartAndDashesAGapApart) {
    MapPathRenderer* path = MakePath();
    world.Step(0.1f);
    path->Draw(false);
    const double s = 1.0 / 450, g = 1.0 / 37;
    const auto& dots = Dots(path);
    // k / 4 is the dash and k % 4 the place in it. Particle 5 is the second dot of the second
    // dash: t = 4/450 + 1/37 + 1/450, about 0.0381, so x is about 1.343.
    for (int k = 0; k < 112; ++k)
        EXPECT_NEAR(dots[k].position.x, CurveX((k / 4) * (4 * s + g) + (k % 4) * s), 1e-4) << "particle " << k;
}

TEST_F(MapPathRendererTest, RevealPlacesOneDashPerStepAndFollowsItsHead) {
    MapPathRenderer* path = MakePath();
    world.Step(0.1f);
    DrawInFrame(path, true);

    // The first dash comes within the call, the particles after it parked.
    EXPECT_EQ(started->calls, 1);
    ASSERT_EQ(heads.size(), 1u);
    // The head is the last dot of the dash, at t = 3/450: x = 10 + 1.06 = 11.06.
    EXPECT_NEAR(heads[0].x, kOrigin.x + CurveX(3.0 / 450), 1e-4);
    EXPECT_NEAR(heads[0].y, kOrigin.y + 2, 1e-4);
    EXPECT_EQ(CountOnCurve(Dots(path)), 4);
    for (int k = 4; k < 150; ++k) EXPECT_TRUE(Parked(Dots(path)[k])) << "particle " << k;

    world.Step(0.1f);
    EXPECT_EQ(CountOnCurve(Dots(path)), 8);
    // Two dashes are placed by now, so 35 more steps bring the 37th. The end is announced only
    // after one further wait.
    for (int step = 2; step < 37; ++step) world.Step(0.1f);
    EXPECT_EQ(finished->calls, 0);
    world.Step(0.1f);
    EXPECT_EQ(finished->calls, 1);
    EXPECT_EQ(finished->lastSender, path);

    // 37 head moves; past the curve's end the last nine repeat the 28th dash's head.
    ASSERT_EQ(heads.size(), 37u);
    for (size_t i = 1; i < 28; ++i) EXPECT_GT(heads[i].x, heads[i - 1].x) << "step " << i;
    for (size_t i = 28; i < 37; ++i) EXPECT_EQ(heads[i], heads[27]) << "step " << i;
    EXPECT_EQ(path->headPosition, heads[27]);
    EXPECT_EQ(CountOnCurve(Dots(path)), 112);

    // Drawn again at once: a fresh emission, the same layout, nothing announced.
    path->Draw(false);
    EXPECT_EQ(CountOnCurve(Dots(path)), 112);
    EXPECT_EQ(Dots(path).size(), 150u);
    EXPECT_EQ(started->calls + finished->calls, 2);
    EXPECT_EQ(heads.size(), 37u);
}

TEST_F(MapPathRendererTest, RevealPlacesTheCurvesEndPoint) {
    MapPathRenderer* path = MakePath();
    path->dotCount = 2;
    path->dotsPerDash = 2;
    path->dashSpacing = 0.5f;
    world.Step(0.1f);
    // One dash of two dots has a step of 1 / (2 * 0.5) = 1, so the second dot is at t = 1. Unlike
    // the drawing at once, the reveal places it.
    path->Draw(true);
    EXPECT_EQ(CountOnCurve(Dots(path)), 2);
    EXPECT_EQ(Dots(path)[1].position, Vector3(10, 2, MapPathRenderer::DotZ));
    EXPECT_EQ(path->headPosition, Vector2(kOrigin.x + 10, kOrigin.y + 2));
}

TEST_F(MapPathRendererTest, RevealWithoutADashEndsAtOnceAndLeavesTheEmissionAlone) {
    MapPathRenderer* path = MakePath();
    path->dotCount = 3;
    world.Step(0.1f);
    path->Draw(true);
    EXPECT_EQ(started->calls, 1);
    EXPECT_EQ(finished->calls, 1);
    EXPECT_TRUE(heads.empty());
    ASSERT_EQ(Dots(path).size(), 3u);
    // Three dots make no whole dash of four. The drawing at once parks them in that case; the
    // reveal ends before it would park anything.
    for (const Particle& dot : Dots(path)) EXPECT_FALSE(Parked(dot));
}

TEST_F(MapPathRendererTest, CurveWithOnePointPutsEveryDotAtThePathsOriginAndAnnouncesNoHead) {
    MapPathRenderer* path = MakePath({{4, 4, 0}});
    path->dotCount = 8;
    world.Step(0.1f);
    path->Draw(true);
    // Eight dots are two dashes: one comes with the call, the other after a wait, and the end
    // after one more. Three steps cover that.
    world.Run(3, 0.1f);
    EXPECT_EQ(finished->calls, 1);
    EXPECT_EQ(moved->calls, 0);
    // The dots go to local (0, 0), not to the curve's only point (4, 4).
    for (const Particle& dot : Dots(path)) EXPECT_EQ(dot.position, Vector3(0, 0, MapPathRenderer::DotZ));
}

TEST_F(MapPathRendererTest, RevealStopsWithoutItsEndWhenThePathGoes) {
    MapPathRenderer* path = MakePath();
    world.Step(0.1f);
    path->Draw(true);
    engine::Object::Destroy(path->gameObject());
    // A full reveal takes 37 waits, so 40 frames would have brought the end if the reveal had
    // outlived its path.
    world.Run(40, 0.1f);
    EXPECT_EQ(started->calls, 1);
    EXPECT_EQ(finished->calls, 0);
    EXPECT_LE(moved->calls, 2);
}

TEST_F(MapPathRendererTest, StopEmittingTurnsEmissionOffAndPlacesNothing) {
    MapPathRenderer* path = MakePath();
    world.Step(0.1f);
    EXPECT_TRUE(path->emitter->emit);
    path->StopEmitting();
    EXPECT_FALSE(path->emitter->emit);
    // Starting switches emission on but creates no particles itself; they come with Draw.
    EXPECT_EQ(path->emitter->particleCount(), 0);
}

TEST_F(MapPathRendererTest, DrawBeforeStartSetsThePathUpFirst) {
    MapPathRenderer* path = MakePath();
    path->Draw(false);
    ASSERT_TRUE(path->emitter);
    EXPECT_EQ(CountOnCurve(Dots(path)), 112);
    // The path's own start comes only now. It must accept the emitter that Draw made and keep the
    // dots already placed.
    world.Step(0.1f);
    EXPECT_EQ(path->GetComponentsInChildren<engine::EllipsoidParticleEmitter>().size(), 1u);
    EXPECT_EQ(CountOnCurve(Dots(path)), 112);
}

// Missing scene data is logged and the path stays undrawn; nothing fails. A refused reveal still ends its part
// of the reveal chain, or the paths after it would never be revealed.
TEST_F(MapPathRendererTest, PathWithoutCurveOrDashSizeIsLoggedUndrawnAndStillEndsItsReveal) {
    auto* bare = GameObject::Create("MapPath3")->AddComponent<MapPathRenderer>();
    world.Step(0.1f);
    EXPECT_TRUE(log_.Contains(LogType::Error, "no PolyBezier"));
    EXPECT_FALSE(bare->emitter);
    // There is no emitter to stop here, so both calls must cope without one.
    bare->StopEmitting();
    bare->Draw(false);
    EXPECT_EQ(finished->calls, 0) << "a drawing at once is no reveal";
    bare->Draw(true);
    EXPECT_EQ(finished->calls, 1);
    EXPECT_EQ(finished->lastSender, bare);

    MapPathRenderer* zero = MakePath();
    zero->dotsPerDash = 0;
    world.Step(0.1f);
    zero->Draw(false);
    zero->Draw(true);
    EXPECT_TRUE(log_.Contains(LogType::Error, "dotsPerDash is 0"));
    EXPECT_EQ(zero->emitter->particleCount(), 0);
    // One end comes from each refused reveal, bare's and zero's; zero's drawing at once adds none.
    // No start is announced for either.
    EXPECT_EQ(finished->calls, 2);
    EXPECT_EQ(finished->lastSender, zero);
    EXPECT_EQ(started->calls + moved->calls, 0);
}

TEST_F(MapPathRendererTest, LevelNumberComesFromTheObjectsName) {
    // Leading zeros are dropped, and a name without digits gives 0. The number is available
    // without the path having started.
    const std::pair<const char*, int> cases[] = {{"MapPath7", 7}, {"MapPath60", 60}, {"Path 0012", 12}, {"MapPath", 0}};
    for (auto [name, number] : cases)
        EXPECT_EQ(GameObject::Create(name)->AddComponent<MapPathRenderer>()->GetLevelNumber(), number) << name;
}

TEST_F(MapPathRendererTest, KillOldPsAdoptsTheOldSystemsCountAndRemovesIt) {
    MapPathRenderer* path = MakePath();
    path->KillOldPs();
    EXPECT_EQ(path->dotCount, 150);

    GameObject* old = GameObject::Create("OldDots");
    old->transform()->SetParent(path->transform());
    old->AddComponent<engine::ParticleSystem>()->maxParticles = 321;
    // The reference turns false once its object is destroyed. It is checked without a step in
    // between, so the removal has to be immediate.
    engine::Ref<GameObject> oldRef(old);
    path->KillOldPs();
    EXPECT_EQ(path->dotCount, 321);
    EXPECT_FALSE(oldRef);

    // A system on the path's own object goes without the path.
    path->gameObject()->AddComponent<engine::ParticleSystem>()->maxParticles = 40;
    engine::Ref<MapPathRenderer> pathRef(path);
    path->KillOldPs();
    ASSERT_TRUE(pathRef);
    EXPECT_EQ(path->dotCount, 40);
    EXPECT_EQ(path->GetComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_TRUE(path->GetComponentInChildren<game::PolyBezier>());
}

}  // namespace
