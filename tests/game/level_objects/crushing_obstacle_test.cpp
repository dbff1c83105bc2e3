#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "game/level_objects/crushing_obstacle.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::GameObject;
using engine::LogType;
using engine::Vector3;
using game::CrushingObstacle;

namespace {

class CrusherTest : public game_test::GameCoreFixture {
protected:
    // Jaws at local y 1 and -1, off the centre in x and z; a crush sound of `clipSeconds`.
    CrushingObstacle* Crusher(int jaws = 2, bool withSource = true, float clipSeconds = 20) {
        GameObject* go = GameObject::Create("Crusher");
        const char* names[] = {"Upper", "Lower"};
        for (int i = 0; i < jaws; ++i) {
            GameObject* jaw = GameObject::Create(names[i]);
            jaw->transform()->SetParent(go->transform(), false);
            jaw->transform()->SetLocalPosition({0.3f, i == 0 ? 1.0f : -1.0f, 0.2f});
        }
        if (withSource) {
            auto* source = go->AddComponent<engine::AudioSource>();
            source->playOnAwake = false;
            source->SetClip(engine::AudioClip::Create(
                "crush", 1, 44100, std::vector<float>(size_t(clipSeconds * 44100), 0.1f)));
        }
        return go->AddComponent<CrushingObstacle>();
    }
    static engine::Transform& Jaw(CrushingObstacle* c, int i) { return *c->transform()->GetChild(i); }
    static float UpperY(CrushingObstacle* c) { return Jaw(c, 0).localPosition().y; }
    // Steps frames of `dt` until `seconds` have passed since the test began. The default frame makes the
    // opening steps exact, so the jaw meets openY without overshooting it (an overshoot restarts the closing
    // time on every frame the jaw is still above openY).
    void RunTo(float seconds, float dt = 1.0f / 32) {
        while (elapsed_ + dt / 2 < seconds) {
            world.Step(dt);
            elapsed_ += dt;
        }
    }

    float elapsed_ = 0;
};

struct Checkpoint {
    float time, upperY;
    bool closing, opening, crushSounding;
};

}  // namespace

// Opening at 0.5/s from 1 to 2, slow closing at 0.1/s for about a second, fast closing at 1/s down to 0.5 (at
// about 4.4 s) with the crush sound, then opening again.
TEST_F(CrusherTest, CyclesThroughOpeningSlowAndFastClosingAndCrushes) {
    CrushingObstacle* crusher = Crusher();
    const Checkpoint checkpoints[] = {
        {1.0f, 1.5f, false, true, false},  {2.5f, 1.95f, true, false, false}, {3.5f, 1.4f, true, false, false},
        {4.0f, 0.9f, true, false, false},  {4.6f, 0.6f, false, true, true},   {5.2f, 0.9f, false, true, true},
    };
    for (const Checkpoint& c : checkpoints) {
        RunTo(c.time);
        SCOPED_TRACE(testing::Message() << "at " << c.time << " s");
        EXPECT_NEAR(UpperY(crusher), c.upperY, 0.06f);
        EXPECT_EQ(crusher->closing, c.closing);
        EXPECT_EQ(crusher->opening, c.opening);
        EXPECT_EQ(crusher->audioSource->isPlaying(), c.crushSounding);
        EXPECT_FLOAT_EQ(Jaw(crusher, 1).localPosition().y, -UpperY(crusher)) << "the lower jaw mirrors";
        for (int i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(Jaw(crusher, i).localPosition().x, 0.3f);
            EXPECT_FLOAT_EQ(Jaw(crusher, i).localPosition().z, 0.2f);
        }
    }
    EXPECT_EQ(crusher->closedY, 0.5f);
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

namespace {

struct SoundCase {
    const char* name;
    float clipSeconds;
    float minTime, maxTime;  // of the crush sound at 10.2 s: the first crush was at 4.4 s, the second near 9.9 s
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class CrusherSounds : public CrusherTest, public ::testing::WithParamInterface<SoundCase> {};

const SoundCase kSounds[] = {
    {"StillPlayingIsNotRestarted", 20, 5.7f, 5.9f},
    {"EndedPlaysAgain", 0.5f, 0, 0.45f},
};

INSTANTIATE_TEST_SUITE_P(Crushers, CrusherSounds, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(CrusherSounds, EachCrushPlaysTheSoundUnlessItIsPlaying) {
    CrushingObstacle* crusher = Crusher(2, true, GetParam().clipSeconds);
    RunTo(10.2f);
    EXPECT_TRUE(crusher->audioSource->isPlaying());
    EXPECT_GE(crusher->audioSource->time(), GetParam().minTime);
    EXPECT_LE(crusher->audioSource->time(), GetParam().maxTime);
}

namespace {

struct StopYCase {
    float openY, stopDivisor, stopY;
};

}  // namespace

TEST_F(CrusherTest, TheStopHeightLiesBetweenClosedAndOpenWhateverTheDivisor) {
    const StopYCase cases[] = {
        {2, 2, 1.25f},     // halfway from the closed height
        {3, 4, 1.125f},
        {2, 1, 1.97f},     // at the open height: held just below it
        {3, 0, 2.97f},     // an infinite quotient is held below the open height
        {0.55f, 2, 0.53f}, // the lower bound wins
        {0.5f, 0, 0.53f},  // zero over zero is no number: the lower bound takes it
    };
    for (const StopYCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "openY " << c.openY << ", divisor " << c.stopDivisor);
        CrushingObstacle* crusher = Crusher();
        crusher->openY = c.openY;
        crusher->stopDivisor = c.stopDivisor;
        world.Step(0.02f);
        EXPECT_NEAR(crusher->stopY, c.stopY, 1e-5f);
        engine::Object::DestroyImmediate(crusher->gameObject());
    }
}

namespace {

struct StopCase {
    const char* name;
    float requestAt, dt;
    bool savedClosing, savedOpening;
    float resumedFor;    // seconds after the resume that reach the next turn
    bool closingAfter, openingAfter;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class CrusherStops : public CrusherTest, public ::testing::WithParamInterface<StopCase> {};

const StopCase kStops[] = {
    // Resumed at 1.25, opening reaches 2 after 1.5 s and fast closing reaches 0.5 after 0.75 s.
    {"WhileOpening", 0, 0.03f, false, true, 2, true, false},
    {"WhileClosing", 2.5f, 0.05f, true, false, 1, false, true},
};

INSTANTIATE_TEST_SUITE_P(Crushers, CrusherStops, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(CrusherStops, ARequestedStopHoldsTheJawsAtTheStopHeightUntilResumed) {
    const StopCase& c = GetParam();
    CrushingObstacle* crusher = Crusher();
    RunTo(c.requestAt, c.dt);
    ASSERT_TRUE(engine::CallMethod(*crusher, "RequestStop"));
    float stoppedAt = 0;
    while (crusher->closing || crusher->opening) {
        ASSERT_LT(elapsed_, c.requestAt + 5) << "never stopped";
        RunTo(elapsed_ + c.dt, c.dt);
        stoppedAt = elapsed_;
    }
    EXPECT_EQ(UpperY(crusher), crusher->stopY) << "put exactly there";
    EXPECT_NEAR(Jaw(crusher, 1).localPosition().y, -crusher->stopY, 0.05f) << "left where the last move put it";
    EXPECT_EQ(crusher->savedClosing, c.savedClosing);
    EXPECT_EQ(crusher->savedOpening, c.savedOpening);
    EXPECT_FALSE(crusher->stopRequested);

    RunTo(stoppedAt + 3, c.dt);
    EXPECT_EQ(UpperY(crusher), crusher->stopY) << "held";
    EXPECT_FALSE(crusher->closing || crusher->opening);

    ASSERT_TRUE(engine::CallMethod(*crusher, "ResumeMotion"));
    EXPECT_EQ(crusher->closing, c.savedClosing);
    EXPECT_EQ(crusher->opening, c.savedOpening);
    RunTo(elapsed_ + c.resumedFor, c.dt);
    EXPECT_EQ(crusher->closing, c.closingAfter);
    EXPECT_EQ(crusher->opening, c.openingAfter);
}

// A frame longer than the stop band is wide carries the jaw past it; the stop must still come at the first
// pass, with the jaws mirrored, instead of a whole cycle later.
TEST_F(CrusherTest, LongFramesStopTheJawsAtTheFirstPass) {
    for (float dt : {0.1f, 0.25f, 0.333f}) {
        SCOPED_TRACE(testing::Message() << "dt " << dt);
        CrushingObstacle* crusher = Crusher();
        crusher->openSpeed = 2;  // 0.2 to 0.67 a frame, wider than the band of 0.1
        crusher->RequestStop();
        float highest = UpperY(crusher);
        for (int frame = 0; frame < 20 && (frame == 0 || crusher->closing || crusher->opening); ++frame) {
            world.Step(dt);
            highest = std::max(highest, UpperY(crusher));
        }
        EXPECT_FALSE(crusher->closing || crusher->opening) << "stopped";
        EXPECT_LE(highest, crusher->stopY + 0.05f) << "never went on past the stop height";
        EXPECT_EQ(UpperY(crusher), crusher->stopY);
        EXPECT_NEAR(Jaw(crusher, 1).localPosition().y, -crusher->stopY, 0.05f);
        EXPECT_TRUE(crusher->savedOpening);
        engine::Object::DestroyImmediate(crusher->gameObject());
    }
}

TEST_F(CrusherTest, AStopRequestedInsideTheWindowHappensOnTheNextFrame) {
    CrushingObstacle* crusher = Crusher();
    Jaw(crusher, 0).SetLocalPosition({0.3f, 1.29f, 0.2f});
    crusher->RequestStop();
    world.Step(0.02f);
    EXPECT_EQ(UpperY(crusher), 1.25f);
    EXPECT_FALSE(crusher->closing || crusher->opening);
    EXPECT_FLOAT_EQ(Jaw(crusher, 1).localPosition().y, -1) << "the lower jaw did not move";
}

TEST_F(CrusherTest, AResumeBeforeAnyStopGivesBackTheFlagsOfTheStart) {
    CrushingObstacle* crusher = Crusher();
    RunTo(2.5f);
    ASSERT_TRUE(crusher->closing);
    crusher->ResumeMotion();
    EXPECT_FALSE(crusher->closing);
    EXPECT_TRUE(crusher->opening);
}

namespace {

struct FlagCase {
    const char* name;
    bool closing, opening;
    float upperYAfterHalfASecond;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class CrusherStartFlags : public CrusherTest, public ::testing::WithParamInterface<FlagCase> {};

const FlagCase kFlags[] = {
    {"NeitherNeverMoves", false, false, 1},
    {"BothMoveByTheDifference", true, true, 1.2f},  // 0.5 up, 0.1 down per second
};

INSTANTIATE_TEST_SUITE_P(Crushers, CrusherStartFlags, ::testing::ValuesIn(kFlags),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(CrusherStartFlags, TheSceneFlagsDecideTheFirstMove) {
    CrushingObstacle* crusher = Crusher();
    crusher->closing = GetParam().closing;
    crusher->opening = GetParam().opening;
    RunTo(0.5f);
    EXPECT_NEAR(UpperY(crusher), GetParam().upperYAfterHalfASecond, 1e-4f);
    EXPECT_NEAR(Jaw(crusher, 1).localPosition().y, -GetParam().upperYAfterHalfASecond, 1e-4f);
}

TEST_F(CrusherTest, WithOneJawItIsLoggedAndStaysStill) {
    CrushingObstacle* crusher = Crusher(1);
    RunTo(3);
    EXPECT_EQ(UpperY(crusher), 1);
    EXPECT_TRUE(crusher->opening);
    ASSERT_EQ(log_.Count(LogType::Error), 1);
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(CrushingObstacle::MissingJawsText) + crusher->ToString()));
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}

TEST_F(CrusherTest, WithoutItsSourceItIsLoggedAndCrushesInSilence) {
    CrushingObstacle* crusher = Crusher(2, false);
    RunTo(4.6f);
    EXPECT_TRUE(crusher->opening) << "it closed and opens again";
    EXPECT_LT(UpperY(crusher), 0.7f);
    ASSERT_EQ(log_.Count(LogType::Error), 1);
    EXPECT_TRUE(
        log_.Contains(LogType::Error, std::string(CrushingObstacle::MissingSourceText) + crusher->ToString()));
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}
