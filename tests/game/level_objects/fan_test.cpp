/*
 * Checks a fan that turns by a fixed angle per frame until it is just past a stop multiple, and
 * that plays a tick near multiples of another angle. MakeFan prepares the object, and the first
 * world step then lets the fan read its hinge's motor speed, pick a clip and take over the mute
 * setting. Fields that matter at the start must therefore be set before that step. The tests
 * afterwards step the world and read the transform and the audio source.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/level_objects/fan.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::GameObject;
using engine::LogType;
using game::Fan;
using game::GameManager;

namespace {

using Clip = std::shared_ptr<engine::AudioClip>;

// One channel at 44100 samples a second, so the sample count gives the length. The default ten
// seconds outlasts the checks, so a tick that has started is still playing when they look.
Clip Tick(const std::string& name, float seconds = 10) {
    return engine::AudioClip::Create(name, 1, 44100, std::vector<float>(size_t(seconds * 44100), 0.1f));
}

class FanTest : public game_test::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        // Needs the world from the base SetUp. The hub supplies the AudioManager, without which
        // the fan logs an error and stays idle.
        game_test::MakeHub(world);
    }

    // A fan on a kinematic body held by a hinge whose motor runs at `motorSpeed`, standing at `angle`.
    static Fan* MakeFan(float motorSpeed, float angle, std::vector<Clip> clips = {Tick("tick")},
                        bool withHinge = true) {
        GameObject* go = GameObject::Create("Fan");
        go->transform()->SetEulerAngles({0, 0, angle});
        // The hinge's motor does not turn a kinematic body, so changes of angle come from the fan
        // itself and not from the physics.
        go->AddComponent<engine::Rigidbody2D>()->SetIsKinematic(true);
        if (withHinge) go->AddComponent<engine::HingeJoint2D>()->SetMotor({motorSpeed, 10000});
        auto* fan = go->AddComponent<Fan>();
        fan->clips = std::move(clips);
        return fan;
    }
    // Euler angles wrap into one turn, so a fan that turns down past 0 reads just under 360.
    static float Angle(const Fan* fan) { return fan->transform()->eulerAngles().z; }
    // A fan that is not rotating stays at the angle given here.
    static void Hold(Fan* fan, float angle) { fan->transform()->SetEulerAngles({0, 0, angle}); }
};

// The field steps counts frames after StartRotating, including the one that makes the last turn.
struct StopCase {
    const char* name;
    float motorSpeed, startAngle, stopStep, frameTime;
    int steps;
    float restAngle;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class FanStops : public FanTest, public ::testing::WithParamInterface<StopCase> {};

// A frame turns the fan by a hundredth of the motor speed in the opposite direction: 200 gives -2
// degrees and -300 gives +3. The window reaches from a multiple to just under five degrees above
// it, and the frame that finds the fan inside still turns it once. In the last case the 28th frame
// sees 91.5, which is 1.5 past 90, and leaves the fan at 94.5.
const StopCase kStops[] = {
    {"ZeroStopStepMakesOneStep", 200, 100, 0, 0.02f, 1, 98},
    {"StartedInTheWindowMakesOneStep", 200, 92, 45, 0.02f, 1, 90},
    // It sees 61, 59 ... 51 and then 49, four degrees past 45: that frame's step is the last.
    {"FallingEntersTheWindowFromAbove", 200, 61, 45, 0.02f, 7, 47},
    {"TheStepIgnoresTheFrameTime", 200, 61, 45, 0.1f, 7, 47},
    {"NegativeSpeedTurnsUpToTheNextMultiple", -300, 10.5f, 90, 0.02f, 28, 94.5f},
};

INSTANTIATE_TEST_SUITE_P(Fans, FanStops, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(FanStops, ARotationStopsOneStepIntoTheWindowPastAStopMultiple) {
    const StopCase& c = GetParam();
    Fan* fan = MakeFan(c.motorSpeed, c.startAngle);
    fan->stopStep = c.stopStep;
    // The motor speed is copied from the hinge in this first step; the fan does not turn yet.
    world.Step(c.frameTime);
    ASSERT_EQ(fan->motorSpeed, c.motorSpeed);
    // Called by its name, so the test also proves that the method can be reached that way.
    ASSERT_TRUE(engine::CallMethod(*fan, "StartRotating"));
    int steps = 0;
    while (fan->rotating) {
        // Keeps a fan that misses its window from looping forever; at two degrees a frame, 400
        // steps are more than two full turns.
        ASSERT_LT(steps, 400) << "never stopped";
        world.Step(c.frameTime);
        ++steps;
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_NEAR(Angle(fan), c.restAngle, 1e-2f);
    world.Run(5, c.frameTime);
    EXPECT_NEAR(Angle(fan), c.restAngle, 1e-2f) << "at rest";
}

TEST_F(FanTest, StopRotatingHaltsItAtOnce) {
    Fan* fan = MakeFan(100, 100);
    // With a stop only at whole turns, 100 degrees is far from any window, so nothing but
    // StopRotating can halt the fan. Three frames of one degree bring it to 97.
    fan->stopStep = 360;
    fan->rotating = true;
    world.Run(3, 0.02f);
    ASSERT_TRUE(engine::CallMethod(*fan, "StopRotating"));
    world.Run(3, 0.02f);
    EXPECT_FALSE(fan->rotating);
    EXPECT_NEAR(Angle(fan), 97, 1e-3f);
}

namespace {

struct TickCase {
    const char* name;
    int tickStep;
    float angle;
    bool enabled, plays;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class FanTicks : public FanTest, public ::testing::WithParamInterface<TickCase> {};

// Only whole degrees past the multiple count, and fewer than five are near enough: 184.9 is 4 past
// 180 and plays, while 185 is 5 past and does not. With a step of zero there is no multiple to
// measure from, so 3 plays and 183 does not.
const TickCase kTicks[] = {
    {"OnAMultiple", 180, 0, true, true},
    {"FourWholeDegreesPast", 180, 184.9f, true, true},
    {"FiveDegreesPast", 180, 185, true, false},
    {"Disabled", 180, 0, false, false},
    {"ZeroStepComparesTheWholeAngle", 0, 3, true, true},
    {"ZeroStepFarFromZero", 0, 183, true, false},
};

INSTANTIATE_TEST_SUITE_P(Fans, FanTicks, ::testing::ValuesIn(kTicks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(FanTicks, TheTickPlaysNearEachMultipleOfTheTickStepAfterHalfASecond) {
    Fan* fan = MakeFan(100, GetParam().angle);
    fan->tickStep = GetParam().tickStep;
    // Twenty frames make 0.4 s, still inside the silent half second; the ten after them reach 0.6
    // s.
    world.Run(20, 0.02f);
    engine::AudioSource& source = *fan->audioSource;
    EXPECT_FALSE(source.isPlaying()) << "not in the first half second";
    fan->SetEnabled(GetParam().enabled);
    world.Run(10, 0.02f);
    EXPECT_EQ(source.isPlaying(), GetParam().plays);
    // The clip is assigned even when no tick is played.
    EXPECT_EQ(source.clip(), fan->clips[0]);
}

TEST_F(FanTest, APlayingTickIsNotRestartedAndAnEndedOnePlaysAgain) {
    Fan* fan = MakeFan(100, 0, {Tick("tick", 0.2f)});
    world.Run(30, 0.02f);  // the first tick comes half a second after the start
    engine::AudioSource& source = *fan->audioSource;
    ASSERT_TRUE(source.isPlaying());
    // The tick began at about 0.5 s and is now near 0.1 s. Restarted in each frame, it could not
    // get beyond one frame time.
    EXPECT_GT(source.time(), 0.04f) << "not restarted while playing";
    world.Run(10, 0.02f);  // it ended at about 0.72 s
    EXPECT_TRUE(source.isPlaying());
    EXPECT_LT(source.time(), 0.12f) << "started again";
    Hold(fan, 90);
    // These 0.4 s are twice the clip's length, so a tick begun before the move has surely run out.
    world.Run(20, 0.02f);
    EXPECT_FALSE(source.isPlaying()) << "away from the multiples it ends and stays silent";
}

// The mute is set before the fan's first step and lifted after it, and the source must keep the
// earlier value. A muted source still counts as playing.
TEST_F(FanTest, TheEffectsMuteIsTakenOnceAtStart) {
    GameManager::GetAudioManager()->EffectsMuted(true);
    Fan* fan = MakeFan(100, 0);
    world.Step(0.02f);
    EXPECT_TRUE(fan->audioSource->mute);
    GameManager::GetAudioManager()->EffectsMuted(false);
    world.Run(30, 0.02f);
    EXPECT_TRUE(fan->audioSource->mute);
    EXPECT_TRUE(fan->audioSource->isPlaying());
}

TEST_F(FanTest, EachFanChoosesOneOfItsClipsAtRandom) {
    const std::vector<Clip> clips = {Tick("a"), Tick("b"), Tick("c")};
    // A fixed seed makes the draws repeatable. With 30 fans and three clips, an even choice leaves
    // one out only about once in 60,000 seeds.
    engine::Random::InitState(7);
    std::vector<Fan*> fans;
    for (int i = 0; i < 30; ++i) fans.push_back(MakeFan(100, 90, clips));
    world.Step(0.02f);
    std::set<Clip> chosen;
    for (Fan* fan : fans) chosen.insert(fan->audioSource->clip());
    EXPECT_EQ(chosen, std::set<Clip>(clips.begin(), clips.end()));
}

namespace {

// The flags say which parts are present, and named is the text that the error must contain for the
// absent one.
struct MissingCase {
    const char* name;
    bool hinge, clips, hub;
    const char* named;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class FanMissingParts : public FanTest, public ::testing::WithParamInterface<MissingCase> {};

const MissingCase kMissing[] = {
    {"Hinge", false, true, true, "a HingeJoint2D"},
    {"Clips", true, false, true, "a tick clip"},
    {"Hub", true, true, false, "the hub's AudioManager"},
};

INSTANTIATE_TEST_SUITE_P(Fans, FanMissingParts, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(FanMissingParts, AMissingPartIsLoggedAndTheFanStaysIdle) {
    const MissingCase& c = GetParam();
    // The hub has to be gone before the fan's first step, which is when the fan looks for its
    // parts.
    if (!c.hub) engine::Object::DestroyImmediate(GameManager::Instance()->gameObject());
    Fan* fan = MakeFan(100, 90, c.clips ? std::vector<Clip>{Tick("tick")} : std::vector<Clip>{}, c.hinge);
    // A complete fan would be busy with these settings: 90 is a tick multiple, and 40 frames would
    // turn it down to 50 degrees and run past the silent half second. Standing still in silence is
    // thus due to the missing part.
    fan->tickStep = 90;
    fan->stopStep = 360;
    fan->rotating = true;
    world.Run(40, 0.02f);
    EXPECT_NEAR(Angle(fan), 90, 1e-3f);
    EXPECT_FALSE(fan->audioSource->isPlaying());
    // One error for the whole run, not one per frame.
    ASSERT_EQ(log_.Count(LogType::Error), 1);
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(Fan::MissingPartsText) + fan->ToString()));
    EXPECT_TRUE(log_.Contains(LogType::Error, c.named));
    EXPECT_EQ(log_.Count(LogType::Exception), 0);
}
