/*
 * Tests reading a manifest from the mainData file of a data folder, applying its player settings,
 * and resolving data paths. The fixture writes manifest text to a temporary folder and turns a
 * thrown DataError into a string, so that a table of faulty manifests can be checked against the
 * expected messages. One test reads a ready-made fixture folder instead and follows its settings
 * into the world, the application, the physics settings and the input axes.
 */
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/scene/manifest.hpp"
#include "tests/engine/core/temp_folder.hpp"
#include "tests/engine/scene/scene_test_types.hpp"

using namespace engine;

namespace {

class ManifestTest : public scene_test::SceneTest {
protected:
    // The error message of reading a manifest with that text, or "" when it reads.
    std::string ReadError(const std::string& text) {
        data.Write("mainData", text);
        try {
            // The manifest is read but not applied, so these cases rely on Read alone to find the
            // fault. Exceptions other than DataError pass through and fail the test.
            Manifest::Read(DataFolder(data.path()));
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }
    engine_test::TempFolder data;
};

}  // namespace

TEST_F(ManifestTest, PlayerSettingsReachTheWorldTheApplicationAndTheOtherSystems) {
    Manifest manifest = Manifest::Read(DataFolder(AMBRIX_TEST_FIXTURES "/scene_data"));
    manifest.Apply(world);
    EXPECT_EQ(manifest.BuildIndex("Menu"), 0);
    EXPECT_EQ(manifest.BuildIndex("Level1"), 1);
    // The lookup goes by level name; a file path is no match and gives -1.
    EXPECT_EQ(manifest.BuildIndex("scenes/menu.json"), -1);
    EXPECT_EQ(manifest.buildList[1].file, "scenes/level1.json");
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_EQ(Application::runInBackground, 1);
    EXPECT_EQ(world.tags.front(), "Untagged") << "built-in tags stay";
    EXPECT_EQ(world.tags.back(), "Hazard");
    EXPECT_EQ(world.layers[0], "Default");
    EXPECT_EQ(world.layers[8], "Hero");
    EXPECT_EQ(world.layers[10], "Decor");
    const Physics2DSettings& settings = Physics2D::Current().settings;
    EXPECT_EQ(settings.gravity, Vector2(0, -12.5f));
    EXPECT_FALSE(settings.LayersCollide(8, 10));
    EXPECT_FALSE(settings.LayersCollide(10, 8)) << "the matrix is symmetric";
    EXPECT_FALSE(settings.LayersCollide(4, 10)) << "a layer by number";
    EXPECT_TRUE(settings.LayersCollide(8, 9));
    EXPECT_TRUE(settings.LayersCollide(8, 8));
    // An ASSERT, because the next lines index the first axis and must not run on an empty list.
    ASSERT_EQ(Input::axes().size(), 1u);
    EXPECT_EQ(Input::axes()[0].name, "Mouse ScrollWheel");
    EXPECT_EQ(Input::axes()[0].source, AxisSource::ScrollWheel);
    EXPECT_FLOAT_EQ(Input::axes()[0].sensitivity, 0.1f);
}

TEST_F(ManifestTest, MinimalManifestHasTheDefaults) {
    // This call also leaves the text in the folder, where the next line reads it again.
    EXPECT_EQ(ReadError(R"({"format": 1, "buildList": []})"), "");
    Manifest manifest = Manifest::Read(DataFolder(data.path()));
    EXPECT_EQ(manifest.settings.targetFrameRate, -1);
    EXPECT_EQ(manifest.settings.physics.gravity, Vector2(0, -9.81f));
    // With no ignored pairs given, even the lowest and the highest layer number collide.
    EXPECT_TRUE(manifest.settings.physics.LayersCollide(0, 31));
    EXPECT_TRUE(manifest.settings.axes.empty());
}

TEST_F(ManifestTest, FolderWithoutAManifestIsRefused) {
    try {
        // This test writes nothing to the temporary folder, so there is no mainData to find.
        Manifest::Read(DataFolder(data.path()));
        FAIL() << "read a folder without mainData";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("has no mainData"), std::string::npos) << e.what();
    }
}

TEST_F(ManifestTest, FaultsAreRefusedNamingTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is a part that must appear in the error, so some stop before the end of the
    // full text. User layers run from 8 to 31, so "Low" at 3 is refused, and "Hero" fails as a
    // collision layer because that manifest declares no layers.
    const Case cases[] = {
        {R"({"format": 1, "buildList": [)", "mainData: not valid JSON"},
        {R"({"format": 3, "buildList": []})", "mainData: format 3 is newer than this build reads"},
        {R"({"format": 1})", "mainData: buildList: missing"},
        {R"({"format": 1, "buildList": [{"name": "A"}]})", R"(mainData: buildList[0]: expected {"name")"},
        {R"({"format": 1, "buildList": [{"name": "A", "file": "../outside.json"}]})",
         "mainData: buildList[0].file: ../outside.json: data paths may not leave the data folder"},
        {R"({"format": 1, "buildList": [{"name": "A", "file": "a.json"}, {"name": "A", "file": "b.json"}]})",
         "mainData: buildList[1].name: \"A\" is in the build list twice"},
        {R"({"format": 1, "buildList": [], "playerSettings": {"layers": {"Low": 3}}})",
         "mainData: playerSettings.layers.Low: expected a user layer number, 8 to 31"},
        {R"({"format": 1, "buildList": [], "playerSettings": {"ignoredLayerCollisions": [["Hero", "Wall"]]}})",
         "mainData: playerSettings.ignoredLayerCollisions[0]: \"Hero\" is neither a user layer"},
        {R"({"format": 1, "buildList": [], "playerSettings": {"targetFrameRate": "fast"}})",
         "mainData: playerSettings.targetFrameRate: expected a whole number"},
        {R"({"format": 1, "buildList": [], "playerSettings": {"gravity": [0]}})", "mainData: playerSettings.gravity: expected [x, y]"},
        {R"({"format": 1, "buildList": [], "playerSettings": {"axes": [{"name": "Wheel", "source": "Trackball"}]}})",
         R"(mainData: playerSettings.axes[0].source: expected one of ScrollWheel, MouseX, MouseY, found "Trackball")"},
        {R"({"format": 1, "buildList": [], "playerSettings": {"axes": [{"sensitivity": 2}]}})",
         "mainData: playerSettings.axes[0].name: expected a name"},
        {R"({"format": 1, "buildList": [], "playerSettings": {"tags": ["Hero", 3]}})", "mainData: playerSettings.tags[1]: expected a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error = ReadError(c.text);
        // A manifest that reads without error yields "", in which no message can be found, so the
        // case fails.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(DataFolderTest, PathsThatLeaveTheFolderAreRefused) {
    DataFolder folder("/data");
    EXPECT_EQ(folder.Resolve("scenes/menu.json"), std::filesystem::path("/data/scenes/menu.json"));
    // The path is judged by where it ends: "scenes/../../secret" goes down one folder and up two,
    // which is outside. "scenes/.." ends at the data folder itself and is refused as well, as is
    // the empty path.
    for (const char* path : {"", "/etc/passwd", "../secret", "scenes/../../secret", "scenes/.."}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(folder.Resolve(path), DataError);
    }
}
