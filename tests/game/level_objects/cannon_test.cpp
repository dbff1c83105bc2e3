/*
 * Steps a small world frame by frame to check that a cannon copies its bullet template on a timer,
 * that the copies fall under physics, and that they end on a stop tag, outside the play area or
 * after their lifetime. Each test builds the template and the cannon and sets their fields before
 * the first step, since the timer starts from them. Shots are found by searching the world for
 * bullets other than the template, so a bullet that has ended drops out of the count. Case tables
 * feed the parameterized tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "game/hero/screen_properties.hpp"
#include "game/level_objects/cannon.hpp"
#include "game/level_objects/cannon_bullet.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::GameObject;
using engine::LogType;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using game::Cannon;
using game::CannonBullet;

namespace {

// A bullet template parked far off, held by a kinematic body, turned by 30 degrees.
GameObject* Template(bool withBody = true) {
    GameObject* go = GameObject::Create("Bullet");
    go->transform()->SetPosition({50, 50, 0});
    go->transform()->SetEulerAngles({0, 0, 30});
    // The kinematic body keeps gravity off the template, so it stays parked while its copies,
    // which must turn dynamic, fall.
    if (withBody) go->AddComponent<engine::Rigidbody2D>()->SetIsKinematic(true);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
    go->AddComponent<CannonBullet>();
    return go;
}

class CannonTest : public game_test::GameCoreFixture {
protected:
    static Cannon* MakeCannon(GameObject* bullet, float firstDelay, float interval) {
        auto* cannon = GameObject::Create("Cannon")->AddComponent<Cannon>();
        cannon->bulletPrefab = bullet;
        // AddComponent has already run here, so these values count only because the timer is not
        // loaded from firstDelay before the first world step.
        cannon->firstDelay = firstDelay;
        cannon->interval = interval;
        return cannon;
    }
    // The copies fired so far: every bullet but the template.
    std::vector<GameObject*> Copies(const GameObject* bullet) const {
        std::vector<GameObject*> copies;
        for (CannonBullet* b : world.FindObjectsOfType<CannonBullet>())
            if (b->gameObject() != bullet) copies.push_back(b->gameObject());
        return copies;
    }

};

struct ScheduleCase {
    const char* name;
    float firstDelay, interval, frameTime;
    std::vector<int> shotsAfterEachFrame;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type; failures then print the name instead of raw bytes.
void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }

class CannonSchedules : public CannonTest, public ::testing::WithParamInterface<ScheduleCase> {};

// Traced for the first row: the timer goes 1, 0.75, 0.5, 0.25, 0 and fires on frame 4, restarts at
// 0.5 and fires again on frames 6 and 8. In the last row one frame of 0.3 s spans six intervals of
// 0.05 s, yet gives a single shot.
const ScheduleCase kSchedules[] = {
    // The timer fires when it reaches 0, not only below it.
    {"FirstDelayThenEveryInterval", 1, 0.5f, 0.25f, {0, 0, 0, 1, 1, 2, 2, 3}},
    {"NoDelayFiresOnTheFirstFrame", 0, 1, 0.25f, {1, 1, 1, 1, 2}},
    {"LongFramesFireOncePerFrame", 0.1f, 0.05f, 0.3f, {1, 2, 3}},
};

// The generator's names become part of the test names, so they must be unique within the table and
// hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cannons, CannonSchedules, ::testing::ValuesIn(kSchedules),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(CannonSchedules, FiresOnItsTimer) {
    GameObject* bullet = Template();
    MakeCannon(bullet, GetParam().firstDelay, GetParam().interval);
    std::vector<int> shots;
    for (size_t i = 0; i < GetParam().shotsAfterEachFrame.size(); ++i) {
        world.Step(GetParam().frameTime);
        shots.push_back(int(Copies(bullet).size()));
    }
    EXPECT_EQ(shots, GetParam().shotsAfterEachFrame);
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

TEST_F(CannonTest, TheCopyStartsAtTheCannonWithTheTemplatesTurnAndPhysicsTakesIt) {
    GameObject* bullet = Template();
    GameObject* base = GameObject::Create("Base");
    base->transform()->SetPosition({1, 1, 0});
    Cannon* cannon = MakeCannon(bullet, 0, 10);
    cannon->transform()->SetParent(base->transform());
    // Set after the parent, so it is an offset from the base: (1, 1, 0) + (1, 2, -1) gives the
    // world position (2, 3, -1) expected of the shot.
    cannon->transform()->SetLocalPosition({1, 2, -1});
    // Differs from the template's 30 degrees, so the check on the copy's angle shows which of the
    // two turns it took.
    cannon->transform()->SetEulerAngles({0, 0, 90});
    world.Step(0.02f);

    std::vector<GameObject*> copies = Copies(bullet);
    ASSERT_EQ(copies.size(), 1u);
    engine::Transform* shot = copies[0]->transform();
    EXPECT_EQ(shot->parent(), nullptr);
    EXPECT_EQ(shot->position(), Vector3(2, 3, -1));
    EXPECT_NEAR(shot->eulerAngles().z, 30, 1e-3f);
    auto* body = copies[0]->GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(body->velocity(), Vector2(0, 0)) << "the cannon gives it no speed";

    // 25 frames make 0.5 s; at about 9.8 units/s² the shot drops some 1.2 units, from 3 to about
    // 1.8, well under the limit of 2.5.
    world.Run(25, 0.02f);
    EXPECT_LT(shot->position().y, 2.5f) << "it falls";
    EXPECT_EQ(bullet->transform()->position(), Vector3(50, 50, 0));
    EXPECT_TRUE(bullet->GetComponent<engine::Rigidbody2D>()->isKinematic());
}

namespace {

struct UnarmedCase {
    const char* name;
    // A function and not a pointer, because the table is filled during static initialization,
    // before a fixture has a world to create objects in.
    std::function<GameObject*()> bullet;
    std::string_view message;
};

void PrintTo(const UnarmedCase& c, std::ostream* os) { *os << c.name; }

class UnarmedCannons : public CannonTest, public ::testing::WithParamInterface<UnarmedCase> {};

const UnarmedCase kUnarmed[] = {
    {"NoTemplate", [] { return nullptr; }, Cannon::CannonNoBulletMessage},
    {"TemplateWithoutBody", [] { return Template(false); }, Cannon::BulletWithoutBodyMessage},
};

INSTANTIATE_TEST_SUITE_P(Cannons, UnarmedCannons, ::testing::ValuesIn(kUnarmed),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(UnarmedCannons, IsLoggedOnceAtStartAndNeverFiresWhileItsTimerRuns) {
    GameObject* bullet = GetParam().bullet();
    Cannon* cannon = MakeCannon(bullet, 0.5f, 1);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(cannon->timer, 0.25f);
    world.Run(11, 0.25f);  // missed shots at 0.5, 1.5 and 2.5 s
    // For the case without a template `bullet` is null, so Copies leaves nothing out and a bullet
    // from any source would fail this.
    EXPECT_TRUE(Copies(bullet).empty());
    // Twelve frames make 3 s; the last reset to 1 came at 2.5 s, and the half second since then
    // leaves 0.5.
    EXPECT_FLOAT_EQ(cannon->timer, 0.5f) << "reset to the interval at each missed shot";
    ASSERT_EQ(log_.Count(LogType::Error), 1);
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(GetParam().message) + cannon->ToString()));
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}

namespace {

struct StopCase {
    const char* name;
    const char* floorTag;
    bool bulletStays;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class BulletHits : public CannonTest, public ::testing::WithParamInterface<StopCase> {};

const StopCase kHits[] = {
    {"StopTagDestroysIt", CannonBullet::BulletStopTag.data(), false},
    {"AnyOtherTagLeavesIt", "Untagged", true},
};

INSTANTIATE_TEST_SUITE_P(Bullets, BulletHits, ::testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(BulletHits, OnlyTheStopTagEndsABullet) {
    GameObject* floor = GameObject::Create("Floor");
    floor->tag = GetParam().floorTag;
    floor->AddComponent<engine::BoxCollider2D>()->SetSize({10, 1});
    GameObject* bullet = Template();
    // The interval of 100 s keeps the run to a single shot, so the bullet followed below is the
    // one that meets the floor.
    MakeCannon(bullet, 0, 100)->transform()->SetPosition({0, 2, 0});
    world.Step(0.02f);
    // A Ref compares equal to null once its object is destroyed, which a raw pointer would not
    // show.
    engine::Ref<GameObject> shot = Copies(bullet).at(0);

    world.Run(60, 0.02f);
    EXPECT_EQ(shot != nullptr, GetParam().bulletStays);
    if (shot) {
        // The floor is 1 high and centred on y = 0, so its top is at 0.5; the bullet's radius of
        // 0.25 puts its resting centre at 0.75.
        EXPECT_NEAR(shot->transform()->position().y, 0.75f, 0.05f) << "it lies on the floor";
    }
}

namespace {

struct StrayCase {
    const char* name;
    bool withView;          // a main camera with the play area around it
    float lifetime;         // seconds
    // The two times bracket the expected end: the bullet must still exist at aliveAt and be gone
    // by goneAt.
    float aliveAt, goneAt;  // seconds after the shot
};

void PrintTo(const StrayCase& c, std::ostream* os) { *os << c.name; }

class StrayBullets : public CannonTest, public ::testing::WithParamInterface<StrayCase> {
protected:
    // The bounds are static and outlive the test, so they are zeroed here, where it happens even
    // after a failed assertion.
    void TearDown() override {
        game::ScreenProperties::minX = game::ScreenProperties::maxX = 0;
        game::ScreenProperties::minY = game::ScreenProperties::maxY = 0;
        CannonTest::TearDown();
    }
};

// Falling from y = 2, a bullet crosses the bottom of a view of half height 5 after about 1.2 s.
const StrayCase kStrays[] = {
    {"LeavingThePlayAreaEndsIt", true, 100, 1.0f, 1.6f},
    {"OutlivingItsLifetimeEndsIt", false, 2, 1.9f, 2.1f},
};

INSTANTIATE_TEST_SUITE_P(Bullets, StrayBullets, ::testing::ValuesIn(kStrays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(StrayBullets, ABulletThatHitsNothingDoesNotFlyForever) {
    const StrayCase& c = GetParam();
    if (c.withView) {
        GameObject* view = GameObject::Create("Main Camera");
        view->tag = "MainCamera";
        view->transform()->SetPosition({0, 0, -10});
        auto* camera = view->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->SetAspect(1.5f);
        game::ScreenProperties::minX = game::ScreenProperties::minY = 0;
        game::ScreenProperties::maxX = game::ScreenProperties::maxY = 1;
    }
    engine::Ref<GameObject> bullet = Template();
    // Set on the template before the shot, since the copy gets its lifetime from there.
    bullet->GetComponent<CannonBullet>()->lifetime = c.lifetime;
    MakeCannon(bullet.Get(), 0, 100)->transform()->SetPosition({0, 2, 0});
    world.Step(0.02f);
    engine::Ref<GameObject> shot = Copies(bullet.Get()).at(0);

    // Without a view the bullet has fallen about 18 units by 1.9 s and must still exist, so
    // distance alone does not end it.
    world.Run(int(c.aliveAt / 0.02f), 0.02f);
    EXPECT_NE(shot, nullptr);
    // The cast drops fractions, so rounding in 2.1 - 1.9 may give nine frames instead of ten; 95 +
    // 9 frames are still 2.08 s, past the lifetime of 2.
    world.Run(int((c.goneAt - c.aliveAt) / 0.02f), 0.02f);
    EXPECT_EQ(shot, nullptr);
    EXPECT_NE(bullet, nullptr) << "the template, held by its kinematic body, is not in flight";
}
