/*
 * Checks the play area margins that ScreenProperties derives from the main camera's aspect when it
 * wakes. The margins are static and outlive a test's world, so each test first wakes the component
 * with a camera of known aspect and then reads them. The parameterised cases cover the aspect
 * bands and their edges, the other tests what a later wake changes or keeps.
 */
#include <gtest/gtest.h>

#include "engine/core/debug.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "game/hero/screen_properties.hpp"

using game::ScreenProperties;

namespace {

struct MarginCase {
    const char* name;
    float aspect;
    float minX, maxX;
};

// Makes a failing case print its name; without it the test library would show the struct's raw
// bytes.
void PrintTo(const MarginCase& c, std::ostream* os) { *os << c.name; }

class ScreenPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::SetStderrEnabled(false); }
    void TearDown() override { engine::Debug::SetStderrEnabled(true); }

    engine::Camera* MainCamera(float aspect) {
        auto* go = engine::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        auto* camera = go->AddComponent<engine::Camera>();
        camera->SetAspect(aspect);
        return camera;
    }
    // Adding the component is enough to set the margins, so the tests read them without stepping
    // the world.
    static void Wake() { engine::GameObject::Create("Level")->AddComponent<ScreenProperties>(); }

    engine::LogCapture log_;
    engine::World world;
};

class ScreenPropertiesCases : public ScreenPropertiesTest, public ::testing::WithParamInterface<MarginCase> {};

// 1.7f lies a little above the double 1.7, so it counts as wide; the 1.5 boundary is tested in single precision.
const MarginCase kMarginCases[] = {
    {"FourByThree", 4.0f / 3.0f, -0.05f, 1.05f},
    {"JustBelowOneAndAHalf", 1.4999999f, -0.05f, 1.05f},
    {"ExactlyOneAndAHalf", 1.5f, -0.02f, 1.02f},
    {"JustBelowOnePointSevenAsFloat", 1.6999999f, -0.02f, 1.02f},
    {"ExactlyOnePointSevenAsFloat", 1.7f, 0.05f, 0.95f},
    {"SixteenByNine", 16.0f / 9.0f, 0.05f, 0.95f},
    {"Portrait", 0.75f, -0.05f, 1.05f},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Aspects, ScreenPropertiesCases, ::testing::ValuesIn(kMarginCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(ScreenPropertiesCases, MarginsFollowTheMainCameraAspectAtWake) {
    const MarginCase& c = GetParam();
    MainCamera(c.aspect);
    Wake();
    // Below 1.5 the x margins are -0.05 and 1.05, from 1.5 up to 1.7f they are -0.02 and 1.02, and
    // from there on 0.05 and 0.95. The y margins are the same for all cases.
    EXPECT_EQ(ScreenProperties::GetMinX(), c.minX);
    EXPECT_EQ(ScreenProperties::GetMaxX(), c.maxX);
    EXPECT_EQ(ScreenProperties::GetMinY(), -0.07f);
    EXPECT_EQ(ScreenProperties::GetMaxY(), 1.07f);
    EXPECT_EQ(ScreenProperties::minX, c.minX);
    EXPECT_EQ(ScreenProperties::maxY, 1.07f);
}

TEST_F(ScreenPropertiesTest, MarginsAreFixedAtWakeAndOverwrittenOnlyByALaterWake) {
    engine::Camera* camera = MainCamera(4.0f / 3.0f);
    Wake();
    // The aspect moves from the narrowest band to the widest, yet the frames that follow must
    // leave minX at -0.05; only the second wake brings 0.05.
    camera->SetAspect(16.0f / 9.0f);
    world.Run(2, 0.02f);
    EXPECT_EQ(ScreenProperties::minX, -0.05f);
    Wake();
    EXPECT_EQ(ScreenProperties::minX, 0.05f);
    EXPECT_EQ(ScreenProperties::maxX, 0.95f);
}

TEST_F(ScreenPropertiesTest, WithoutAMainCameraTheWakeLogsAndKeepsTheEarlierMargins) {
    engine::Camera* camera = MainCamera(1.5f);
    Wake();
    // Losing its tag leaves the scene without a main camera, so the second wake must keep the
    // margins of aspect 1.5 from the first.
    camera->gameObject()->tag = "Untagged";
    Wake();
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "no main camera"));
    EXPECT_EQ(ScreenProperties::minX, -0.02f);
    EXPECT_EQ(ScreenProperties::maxX, 1.02f);
    EXPECT_EQ(ScreenProperties::minY, -0.07f);
}
