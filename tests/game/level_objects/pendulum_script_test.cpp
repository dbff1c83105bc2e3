#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/level_objects/pendulum_script.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::GameObject;
using engine::LogType;
using engine::Vector3;
using game::PendulumScript;

namespace {

class PendulumTest : public game_test::GameCoreFixture {
protected:
    // A weight at the origin hanging from its pivot child two units above.
    PendulumScript* Pendulum(bool withPivot = true) {
        GameObject* go = GameObject::Create("Pendulum");
        if (withPivot) {
            GameObject* pivot = GameObject::Create(std::string(PendulumScript::PivotName));
            pivot->transform()->SetParent(go->transform(), false);
            pivot->transform()->SetLocalPosition({0, 2, 0});
        }
        return go->AddComponent<PendulumScript>();
    }
    // The world z angle as a signed one, -180 to 180.
    static float Signed(const PendulumScript* p) {
        float z = p->transform()->eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

};

struct SwingCase {
    const char* name;
    int direction;
    bool swingingPositive;
    float firstTurn;  // the signed angle where the swing first turns back
};

void PrintTo(const SwingCase& c, std::ostream* os) { *os << c.name; }

class PendulumSwings : public PendulumTest, public ::testing::WithParamInterface<SwingCase> {};

const SwingCase kSwings[] = {
    {"PositiveFallsToMinusNinety", 1, true, -91},
    {"NegativeRisesToNinety", -1, false, 91},
};

INSTANTIATE_TEST_SUITE_P(Pendulums, PendulumSwings, ::testing::ValuesIn(kSwings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// At 50 degrees per second and 0.02 s frames each frame turns one degree.
TEST_P(PendulumSwings, SwingsAroundThePivotTurningBackInsideTheWindows) {
    PendulumScript* pendulum = Pendulum();
    pendulum->direction = GetParam().direction;
    pendulum->swingingPositive = GetParam().swingingPositive;
    float lowest = 0, highest = 0;
    int turns = 0;
    float firstTurn = 0;
    for (int frame = 0; frame < 800; ++frame) {
        int before = pendulum->direction;
        world.Step(0.02f);
        if (pendulum->direction != before && turns++ == 0) firstTurn = Signed(pendulum);
        lowest = std::min(lowest, Signed(pendulum));
        highest = std::max(highest, Signed(pendulum));
    }
    EXPECT_EQ(turns, 4);  // a swing from one side to the other is about 182 frames
    // The turn is decided before the frame's step, which then goes back by a degree.
    EXPECT_NEAR(firstTurn, GetParam().firstTurn + (GetParam().firstTurn < 0 ? 1 : -1), 0.01f);
    EXPECT_NEAR(lowest, -91, 0.01f);
    EXPECT_NEAR(highest, 91, 0.01f);
    Vector3 pivot = pendulum->pivot->position();
    EXPECT_NEAR(pivot.x, 0, 1e-4f);
    EXPECT_NEAR(pivot.y, 2, 1e-4f);
    EXPECT_NEAR((pendulum->transform()->position() - pivot).magnitude(), 2, 1e-4f);
}

// A long frame (a hitch near the turning point, or the engine's longest frame) steps over any narrow window
// around the turning angle; the swing must still turn back there instead of going right round.
TEST_F(PendulumTest, LongFramesStillTurnTheSwingBackAtNinetyDegrees) {
    struct LongFrame {
        float speed;  // degrees per second
        float dt;     // seconds
    };
    const LongFrame cases[] = {{50, 0.1f}, {50, 0.25f}, {50, 0.333f}, {550, 0.02f}};
    for (const LongFrame& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", dt " << c.dt);
        PendulumScript* pendulum = Pendulum();
        pendulum->speed = c.speed;
        float step = c.speed * c.dt;
        float lowest = 0, highest = 0;
        int turns = 0;
        for (int frame = 0; frame < int(20 / c.dt); ++frame) {
            int before = pendulum->direction;
            world.Step(c.dt);
            turns += pendulum->direction != before;
            lowest = std::min(lowest, Signed(pendulum));
            highest = std::max(highest, Signed(pendulum));
        }
        EXPECT_GE(turns, 2);
        EXPECT_GE(lowest, -90 - step - 0.01f);
        EXPECT_LE(highest, 90 + step + 0.01f);
        EXPECT_NEAR(pendulum->pivot->position().y, 2, 1e-3f);
        engine::Object::DestroyImmediate(pendulum->gameObject());
    }
}

TEST_F(PendulumTest, LogsItsAngleAndSwingEveryFrame) {
    PendulumScript* pendulum = Pendulum();
    pendulum->direction = -1;
    pendulum->swingingPositive = false;
    pendulum->speed = 2500;  // 50 degrees a frame
    world.Run(3, 0.02f);
    const std::string prefix(PendulumScript::PendulumLogPrefix), infix(PendulumScript::PendulumLogInfix);
    std::vector<std::string> lines;
    for (auto& e : log_.entries())
        if (e.type == LogType::Log) lines.push_back(e.message);
    const std::vector<std::string> expected = {prefix + "0" + infix + "False", prefix + "50" + infix + "False",
                                               prefix + "100" + infix + "False"};
    EXPECT_EQ(lines, expected);
}

TEST_F(PendulumTest, WithoutItsPivotItIsLoggedAndStaysStill) {
    PendulumScript* pendulum = Pendulum(false);
    world.Run(5, 0.02f);
    EXPECT_EQ(pendulum->transform()->eulerAngles(), Vector3(0, 0, 0));
    EXPECT_EQ(pendulum->transform()->position(), Vector3(0, 0, 0));
    ASSERT_EQ(log_.entries().size(), 1u);
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(PendulumScript::MissingPivotText) + pendulum->ToString()));
}
