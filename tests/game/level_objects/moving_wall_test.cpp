/*
 * Checks how a `MovingWall` slides its moving child along x or y, turns as a whole around a pivot
 * child, and stays still when a child it needs is missing. Each test builds a wall through `Wall`,
 * sets its public fields, steps the fixture's world in quarter-second frames and reads the
 * transforms back. The fields are set after the component is added but before the first step, so
 * the first frame already runs with them. Two parameterised suites repeat one body over a table of
 * named cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/level_objects/moving_wall.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::GameObject;
using engine::LogType;
using engine::Vector3;
using game::MovingWall;

namespace {

class MovingWallTest : public game_test::GameCoreFixture {
protected:
    // A wall at the origin with its moving part at `partAt` (local) and, when asked, a pivot one unit right.
    MovingWall* Wall(Vector3 partAt = {}, bool withPart = true, bool withPivot = false) {
        // The children are made before the component is added, so they are there whenever it looks
        // them up by name.
        GameObject* go = GameObject::Create("Wall");
        if (withPart) Child(go, MovingWall::MovingPartName, partAt);
        if (withPivot) Child(go, MovingWall::PivotName, {1, 0, 0});
        return go->AddComponent<MovingWall>();
    }
    static void Child(GameObject* parent, std::string_view name, Vector3 at) {
        GameObject* child = GameObject::Create(std::string(name));
        child->transform()->SetParent(parent->transform(), false);
        child->transform()->SetLocalPosition(at);
    }
    // The moving part's local x after each of `frames` frames of a quarter second.
    std::vector<float> XTrack(MovingWall* wall, int frames) {
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            // A quarter second is exact in binary, so at one unit per second the positions are
            // exact sums and a range of 0.5 is met exactly instead of being missed by rounding.
            world.Step(0.25f);
            xs.push_back(wall->movingPart->localPosition().x);
        }
        return xs;
    }

};

// `ASSERT_EQ` leaves only this helper: a wrong length keeps the loop from reading past the shorter
// list, while the calling test runs on.
void ExpectTrack(const std::vector<float>& track, const std::vector<float>& expected) {
    ASSERT_EQ(track.size(), expected.size());
    for (size_t i = 0; i < track.size(); ++i) EXPECT_NEAR(track[i], expected[i], 1e-4f) << "frame " << i + 1;
}

}  // namespace

TEST_F(MovingWallTest, TheMovingPartTurnsBackOnceItIsPastTheRange) {
    MovingWall* wall = Wall({0, 1, 3});
    wall->moveX = true;
    wall->rangeX = 0.5f;
    // 0.5 is not past the range: the part goes on to 0.75 before it turns.
    ExpectTrack(XTrack(wall, 10), {0.25f, 0.5f, 0.75f, 0.5f, 0.25f, 0, -0.25f, -0.5f, -0.75f, -0.5f});
    EXPECT_EQ(wall->movingPart->localPosition().y, 1);
    EXPECT_EQ(wall->movingPart->localPosition().z, 3);
    EXPECT_EQ(wall->transform()->position(), Vector3(0, 0, 0));
    EXPECT_EQ(log_.Count(LogType::Error), 0) << "a wall that does not turn needs no pivot";
}

TEST_F(MovingWallTest, TheRangeIsMeasuredFromTheLocalOriginNotTheStartingPlace) {
    // At speed 2 a frame moves the part by 0.5. It starts at 5, still goes up to 5.5 in the first
    // frame, then turns and comes back through 5 to 4.5. The direction has to hold on the way
    // back: flipping again at 5 would lead to 5.5, not 4.5.
    MovingWall* wall = Wall({0, 5, 0});
    wall->moveY = true;
    wall->speedY = 2;
    wall->forwardX = false;  // without moveX the x stays, whatever its direction says
    std::vector<float> ys;
    for (int i = 0; i < 3; ++i) {
        world.Step(0.25f);
        ys.push_back(wall->movingPart->localPosition().y);
    }
    ExpectTrack(ys, {5.5f, 5, 4.5f});
    EXPECT_FALSE(wall->forwardY);
    EXPECT_EQ(wall->movingPart->localPosition().x, 0);
}

namespace {

struct TurnCase {
    const char* name;
    bool rotatePositive;
    Vector3 position;  // of the wall after a quarter turn around the pivot at (1, 0)
    float angle;       // its world z angle then
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; failures then show the case's name instead of its raw bytes.
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class MovingWallTurns : public MovingWallTest, public ::testing::WithParamInterface<TurnCase> {};

const TurnCase kTurns[] = {
    {"PositiveIsClockwise", true, {1, 1, 0}, 270},
    {"NegativeIsCounterClockwise", false, {1, -1, 0}, 90},
};

// The case names become part of the test names, so they must differ from each other and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Walls, MovingWallTurns, ::testing::ValuesIn(kTurns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(MovingWallTurns, TheWholeWallTurnsAroundItsPivotEvenWhenNoAxisMoves) {
    MovingWall* wall = Wall({0.5f, 0, 0}, true, true);
    wall->rotate = true;
    wall->rotatePositive = GetParam().rotatePositive;
    wall->rotationSpeed = 180;
    // Two frames of 0.25 s at 180 degrees per second make a quarter turn. Seen from the pivot the
    // wall starts at (-1, 0); clockwise that becomes (0, 1), so the wall lands on (1, 1) at 360 -
    // 90 = 270 degrees.
    world.Run(2, 0.25f);
    Vector3 at = wall->transform()->position();
    EXPECT_NEAR(at.x, GetParam().position.x, 1e-4f);
    EXPECT_NEAR(at.y, GetParam().position.y, 1e-4f);
    EXPECT_NEAR(wall->transform()->eulerAngles().z, GetParam().angle, 1e-3f);
    EXPECT_EQ(wall->movingPart->localPosition(), Vector3(0.5f, 0, 0));
    // The pivot is a child of the wall and is carried along by the turn, so it must end where it
    // began or the circle would drift.
    Vector3 pivot = wall->pivot->position();
    EXPECT_NEAR(pivot.x, 1, 1e-4f);
    EXPECT_NEAR(pivot.y, 0, 1e-4f);
}

namespace {

struct MissingCase {
    const char* name;
    bool withPart, withPivot;
    std::string_view named;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MovingWallMissingParts : public MovingWallTest, public ::testing::WithParamInterface<MissingCase> {};

const MissingCase kMissing[] = {
    {"MovingPart", false, true, MovingWall::MovingPartName},
    {"PivotOfATurningWall", true, false, MovingWall::PivotName},
};

INSTANTIATE_TEST_SUITE_P(Walls, MovingWallMissingParts, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(MovingWallMissingParts, AMissingChildIsLoggedAndTheWallStaysStill) {
    MovingWall* wall = Wall({}, GetParam().withPart, GetParam().withPivot);
    // Both movements are on, so a wall that has its moving part but no pivot must give up the
    // sliding too.
    wall->moveX = wall->rotate = true;
    world.Run(4, 0.25f);
    EXPECT_EQ(wall->transform()->position(), Vector3(0, 0, 0));
    EXPECT_EQ(wall->transform()->eulerAngles(), Vector3(0, 0, 0));
    if (engine::Transform* part = wall->transform()->Find(MovingWall::MovingPartName)) {
        EXPECT_EQ(part->localPosition(), Vector3(0, 0, 0));
    }
    // One error after four frames: the complaint is made once, not per frame.
    ASSERT_EQ(log_.Count(LogType::Error), 1);
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(MovingWall::MissingPartsText) + wall->ToString()));
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string("\"") + std::string(GetParam().named) + "\""));
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}
