/*
 * Checks two kinds of level object by moving a hero through trigger zones and stepping a simulated
 * world. A door hides its target three seconds after the hero enters and shows it three seconds
 * after he leaves, and a hatch drops once an activator with the same id has been touched. The
 * helpers build the objects, Put moves the hero, and the tests then read the components' state.
 * Doors react to pending Hide and Show calls, hatches to the HatchActivated notification and its
 * sender. Time only runs forward, so moves and checks must come in ascending order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/scene_reader.hpp"
#include "game/level_objects/closing_hatch.hpp"
#include "game/level_objects/door.hpp"
#include "game/level_objects/hatch_activator.hpp"
#include "tests/game/level_objects/level_object_fixture.hpp"

using namespace game;
using namespace game_test;

namespace {

// RunTo advances the world by this much per step, so a moment is met to within about half of it.
constexpr float kDt = 0.02f;
// Five units from the origin, well clear of the door's circle and of the activators, so that
// putting the hero here ends any contact.
const Vector2 kOutside{-5, 0};

class DoorTest : public LevelObjectFixture {
protected:
    // A door at the origin with a trigger circle of radius 1 and a target wall away from it.
    Door* MakeDoor(bool withTarget = true) {
        GameObject* go = Make("Door");
        auto* door = go->AddComponent<Door>();
        // The collider is fetched rather than added, because it is already on the object once Door
        // has been added.
        door->GetComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
        if (withTarget) door->target = Make("DoorWall", {0, 10});
        return door;
    }
    // Steps until Time::time reaches t (seconds since the fixture's start).
    void RunTo(float t) {
        while (engine::Time::time + kDt / 2 < t) world.Step(kDt);
    }
};

// The hero enters the door (true) or leaves it (false) at a time; the target is checked at others.
struct Move {
    float at;
    bool inside;
};
struct Look {
    float at;
    bool targetShown;
    bool showPending;
};
// Both lists must be sorted by time, since the test walks through each of them once.
struct DoorCase {
    const char* name;
    std::vector<Move> moves;
    std::vector<Look> looks;
};

// GoogleTest finds this overload through the namespace of DoorCase, so it must stay beside the
// type. Failures then show the case's name instead of raw bytes.
void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.name; }

class DoorTimelines : public DoorTest, public ::testing::WithParamInterface<DoorCase> {};

// Both delays are three seconds and are counted from the latest move. In the first case the exit
// at 1.5 cancels the Hide due at 3.5 and books a Show for 4.5, so the target is never hidden. In
// the last one the exit at 1.0 cancels the first Hide, the entry at 2.0 cancels the Show due at
// 4.0, and a new Hide comes at 5.0. The looks lie about 0.1 s either side of such moments, to
// leave room for the step length.
const DoorCase kDoorCases[] = {
    {"LeavesBeforeTheEnterDelay",
     {{0.5f, true}, {1.5f, false}},
     {{1.0f, true, false}, {3.9f, true, true}, {4.4f, true, true}, {4.6f, true, false}, {8.0f, true, false}}},
    {"StaysPastTheEnterDelay",
     {{0.5f, true}, {6.0f, false}},
     {{3.4f, true, false}, {3.6f, false, false}, {8.9f, false, true}, {9.1f, true, false}}},
    {"ReentersWhileTheShowIsPendingAndHidden",
     {{0.5f, true}, {5.0f, false}, {6.0f, true}},
     {{5.5f, false, true}, {8.5f, false, false}, {9.1f, false, false}, {12.0f, false, false}}},
    {"ReentersWhileTheShowIsPendingAndShown",
     {{0.5f, true}, {1.0f, false}, {2.0f, true}},
     {{3.6f, true, false}, {4.9f, true, false}, {5.1f, false, false}}},
};

TEST_P(DoorTimelines, HidesAndShowsAfterTheDelays) {
    const DoorCase& c = GetParam();
    Door* door = MakeDoor();
    GameObject* hero = Hero("Hero", kOutside);
    size_t move = 0;
    for (const Look& look : c.looks) {
        // Makes the moves that fall strictly before this look. A move later than the last look
        // would never be made.
        while (move < c.moves.size() && c.moves[move].at < look.at) {
            RunTo(c.moves[move].at);
            Put(hero, c.moves[move].inside ? Vector2{} : kOutside);
            ++move;
        }
        RunTo(look.at);
        SCOPED_TRACE(look.at);
        EXPECT_EQ(door->target->activeSelf(), look.targetShown);
        EXPECT_EQ(door->IsInvoking("Show"), look.showPending);
        // The flag has to mirror the scheduled call at every look, whether the Hide is waiting,
        // cancelled or done.
        EXPECT_EQ(door->hidePending, door->IsInvoking("Hide"));
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Doors, DoorTimelines, ::testing::ValuesIn(kDoorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first hero enters at about 0 s and the second at 2 s. A restarted Hide would leave the
// target visible until 5 s, and an added one would still be pending at 3.2 s.
TEST_F(DoorTest, ASecondEntryWhileAHideIsPendingNeitherRestartsNorAddsOne) {
    Door* door = MakeDoor();
    GameObject* first = Hero("Hero", kOutside);
    GameObject* second = Hero("Second hero", kOutside);
    Put(first, {});
    RunTo(2.0f);
    Put(second, {});
    RunTo(2.5f);
    EXPECT_TRUE(door->hidePending);
    RunTo(3.2f);
    EXPECT_FALSE(door->target->activeSelf()) << "hidden 3 s after the first entry";
    EXPECT_FALSE(door->IsInvoking("Hide"));
}

// The visitor differs from a hero in its tag. It stays for four seconds, longer than the enter
// delay, and the check one second after it leaves would still catch a pending Show.
TEST_F(DoorTest, OthersThanTheHeroNeverMoveTheDoor) {
    Door* door = MakeDoor();
    GameObject* visitor = Hero("Crate", kOutside, "Untagged");
    Put(visitor, {});
    RunTo(4.0f);
    Put(visitor, kOutside);
    RunTo(5.0f);
    EXPECT_TRUE(door->target->activeSelf());
    EXPECT_FALSE(door->IsInvoking());
}

// The target is optional: the Hide due at 3 s must still clear hidePending, and the exit at 3.5 s
// must still book a Show, which runs at about 6.5 s without logging an error.
TEST_F(DoorTest, ADoorWithoutATargetStillRunsItsCalls) {
    Door* door = MakeDoor(false);
    GameObject* hero = Hero("Hero", kOutside);
    Put(hero, {});
    RunTo(3.5f);
    EXPECT_FALSE(door->hidePending);
    Put(hero, kOutside);
    RunTo(4.0f);
    EXPECT_TRUE(door->IsInvoking("Show"));
    RunTo(7.5f);
    EXPECT_FALSE(door->IsInvoking());
    EXPECT_EQ(log_.Count(LogType::Error) + log_.Count(LogType::Exception), 0);
}

TEST_F(DoorTest, ADestroyedTargetIsLeftAlone) {
    Door* door = MakeDoor();
    GameObject* hero = Hero("Hero", kOutside);
    Put(hero, {});
    RunTo(1.0f);
    // The target goes while the Hide is still about two seconds away, so that call later meets a
    // reference to a dead object.
    engine::Object::Destroy(door->target.Get());
    RunTo(3.5f);
    // Nothing in the test clears the field; a reference to a destroyed object compares equal to
    // null.
    EXPECT_EQ(door->target, nullptr);
    EXPECT_FALSE(door->hidePending);
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}

class HatchTest : public DoorTest {
protected:
    // A hatch with a kinematic body under gravity, in a column of its own so that nothing stops its fall.
    ClosingHatch* Hatch(const std::string& name, int id, float x, bool withBody = true) {
        GameObject* go = Make(name, {x, 0});
        auto* hatch = go->AddComponent<ClosingHatch>();
        hatch->hatchId = id;
        if (withBody) {
            auto* body = go->AddComponent<engine::Rigidbody2D>();
            // Kinematic from the outset, so that gravity cannot move the hatch before its release.
            body->SetBodyType(engine::RigidbodyType2D::Kinematic);
            go->AddComponent<engine::BoxCollider2D>()->SetSize(Vector2(1, 0.2f));
            hatch->body = body;
        }
        return hatch;
    }
    // The default place is far below the origin and to the side of the hatches' columns, so
    // neither a waiting hero nor a falling hatch enters the zone by accident.
    HatchActivator* Activator(int id, Vector2 at = {0, -20}) {
        GameObject* go = Make("Activator", at);
        Zone(go)->SetSize(Vector2(1, 1));
        auto* activator = go->AddComponent<HatchActivator>();
        activator->hatchId = id;
        return activator;
    }
    // Makes one complete visit. The hero has to leave again, or a second Touch would not count as
    // a new entry.
    void Touch(GameObject* hero, HatchActivator* activator) {
        Vector3 at = activator->transform()->position();
        Put(hero, {at.x, at.y});
        // The steps let physics notice the overlap before the hero is moved away.
        Steps(2);
        Put(hero, kOutside);
        Steps(2);
    }
};

TEST_F(HatchTest, AnActivatorReleasesEveryHatchOfItsIdAndNoOther) {
    struct Case {
        int hatchId;
        bool released;
    };
    // Two hatches share the activator's id, to show that the first match does not end the search.
    // The ids 0 and -2 rule out a default or a sign being taken for a match.
    const Case cases[] = {{2, true}, {2, true}, {3, false}, {0, false}, {-2, false}};
    std::vector<ClosingHatch*> hatches;
    float x = 10;
    // The increment comes first, so the hatches stand at x = 13, 16, 19, 22 and 25, each free to
    // fall.
    for (const Case& c : cases) hatches.push_back(Hatch("Hatch", c.hatchId, x += 3));
    Probe* heard = Listen(Keys::HatchActivated);
    GameObject* hero = Hero("Hero", kOutside);
    HatchActivator* activator = Activator(2);
    // Gives the new components a step to start in before the hero touches anything.
    Steps(1);
    Touch(hero, activator);
    ASSERT_EQ(heard->calls, 1);
    EXPECT_EQ(heard->lastSender, activator);
    Steps(20);
    for (size_t i = 0; i < hatches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(!hatches[i]->body->isKinematic(), cases[i].released);
        // Compared in both directions: a released hatch must have dropped by more than 0.1, and
        // the others must not have.
        EXPECT_EQ(hatches[i]->transform()->position().y < -0.1f, cases[i].released) << "falls once released";
    }
}

// Zero must not be read as "no id set", neither by the hatch nor by the activator.
TEST_F(HatchTest, IdZeroIsAValidId) {
    ClosingHatch* hatch = Hatch("Hatch", 0, 10);
    GameObject* hero = Hero("Hero", kOutside);
    Steps(1);
    Touch(hero, Activator(0));
    EXPECT_FALSE(hatch->body->isKinematic());
}

// The activator is not used up by a visit, and a second message must not turn the body kinematic
// again.
TEST_F(HatchTest, EveryEntryAnnouncesAgainAndAReleasedHatchStaysReleased) {
    ClosingHatch* hatch = Hatch("Hatch", 4, 10);
    Probe* heard = Listen(Keys::HatchActivated);
    GameObject* hero = Hero("Hero", kOutside);
    HatchActivator* activator = Activator(4);
    Steps(1);
    Touch(hero, activator);
    Touch(hero, activator);
    EXPECT_EQ(heard->calls, 2);
    EXPECT_FALSE(hatch->body->isKinematic());
    EXPECT_TRUE(activator->gameObject()->activeSelf());
}

TEST_F(HatchTest, OthersThanTheHeroDoNotActivate) {
    ClosingHatch* hatch = Hatch("Hatch", 1, 10);
    Probe* heard = Listen(Keys::HatchActivated);
    GameObject* crate = Hero("Crate", kOutside, "Untagged");
    Steps(1);
    Touch(crate, Activator(1));
    EXPECT_EQ(heard->calls, 0);
    EXPECT_TRUE(hatch->body->isKinematic());
}

// The missing body is reported once, in the first step, and the later message must not reach
// through the null reference.
TEST_F(HatchTest, AHatchWithoutABodyLogsAtStartAndIgnoresItsActivation) {
    ClosingHatch* hatch = Hatch("Loose hatch", 1, 10, false);
    GameObject* hero = Hero("Hero", kOutside);
    Steps(1);
    EXPECT_EQ(LogCount(std::string(ClosingHatch::MissingBodyText) + hatch->gameObject()->ToString()), 1);
    Touch(hero, Activator(1));
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}

// The hatch has id 0 on purpose: if a sender without an id were read as zero, it would match and
// release the hatch.
TEST_F(HatchTest, ABroadcastFromAnotherSenderIsIgnored) {
    ClosingHatch* hatch = Hatch("Hatch", 0, 10);
    Steps(1);
    Notifications().Broadcast(Keys::HatchActivated, MakeProbe("Not an activator"));
    Notifications().Broadcast(Keys::HatchActivated, nullptr);
    EXPECT_TRUE(hatch->body->isKinematic());
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}

TEST_F(HatchTest, DoorsAndHatchesComeFromSceneData) {
    // References go by object id. The door names object 2, which is listed after it, so links can
    // only be resolved once the objects exist. With "component" a reference means that component,
    // here one on the hatch's own object.
    const nlohmann::json scene = {
        {"format", engine::kSceneFormat},
        {"objects",
         {{{"id", 1},
           {"name", "Door"},
           {"components",
            {{{"type", "CircleCollider2D"}, {"isTrigger", true}},
             {{"type", "Door"}, {"enterDelay", 0.5}, {"exitDelay", 0.25}, {"target", {{"ref", 2}}}}}}},
          {{"id", 2}, {"name", "DoorWall"}, {"transform", {{"position", {0, 10, 0}}}}},
          {{"id", 3},
           {"name", "Hatch"},
           {"transform", {{"position", {10, 0, 0}}}},
           {"components",
            {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
             {{"type", "ClosingHatch"}, {"hatchId", 7}, {"body", {{"ref", 3}, {"component", "Rigidbody2D"}}}}}}},
          {{"id", 4},
           {"name", "Activator"},
           {"transform", {{"position", {0, -20, 0}}}},
           {"components",
            {{{"type", "BoxCollider2D"}, {"isTrigger", true}}, {{"type", "HatchActivator"}, {"hatchId", 7}}}}}}}};
    engine::SceneReader(engine::DataFolder(), "scenes/doors.json").Build(scene);
    ASSERT_EQ(log_.Count(LogType::Error), 0);
    auto* door = GameObject::Find("Door")->GetComponent<Door>();
    auto* hatch = GameObject::Find("Hatch")->GetComponent<ClosingHatch>();
    GameObject* hero = Hero("Hero", kOutside);
    Steps(1);

    Put(hero, {});
    // Just over the 0.5 s enter delay from the scene. If the value were not read, the three-second
    // default would leave the target visible here. The wait is relative because steps have already
    // passed.
    RunTo(engine::Time::time + 0.6f);
    EXPECT_FALSE(door->target->activeSelf());
    Put(hero, kOutside);
    RunTo(engine::Time::time + 0.3f);
    EXPECT_TRUE(door->target->activeSelf());

    Touch(hero, GameObject::Find("Activator")->GetComponent<HatchActivator>());
    EXPECT_FALSE(hatch->body->isKinematic());
}

}  // namespace
