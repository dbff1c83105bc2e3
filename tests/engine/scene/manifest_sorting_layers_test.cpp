/*
 * Tests how the sortingLayers list in a manifest's player settings becomes the global list of
 * sorting layers. Both tests go through one helper that writes a mainData file to a temporary
 * folder, reads it as a manifest and applies it to the world. The layer names are static state
 * that outlives a test, so the fixture puts them back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/render/sorting_layer.hpp"
#include "engine/scene/manifest.hpp"
#include "tests/engine/core/temp_folder.hpp"
#include "tests/engine/scene/scene_test_types.hpp"

using namespace engine;

namespace {

class ManifestSortingLayers : public scene_test::SceneTest {
protected:
    // Without this reset the next test in the process would start with this one's layers, because
    // they don't go away with the world.
    void TearDown() override {
        SortingLayer::names = {"Default"};
        SceneTest::TearDown();
    }
    // Reads and applies a manifest whose player settings are `settings`.
    void Apply(const std::string& settings) {
        data.Write("mainData", R"({"format": 1, "buildList": [], "playerSettings": )" + settings + "}");
        Manifest::Read(DataFolder(data.path())).Apply(world);
    }
    engine_test::TempFolder data;
};

}  // namespace

TEST_F(ManifestSortingLayers, TheListIsTheDrawingOrder) {
    struct Case {
        const char* settings;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {R"({"sortingLayers": ["Background", "Default", "Foreground"]})", {"Background", "Default", "Foreground"}},
        {R"({"sortingLayers": ["Background", "Foreground"]})", {"Default", "Background", "Foreground"}},
        {R"({"sortingLayers": []})", {"Default"}},
        {R"({})", {"Default"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // Starting from a stale list shows that even an empty or absent list resets the names.
        // "Default" is put first when the manifest leaves it out.
        SortingLayer::names = {"Stale", "Default"};
        Apply(c.settings);
        EXPECT_EQ(SortingLayer::names, c.names) << "a manifest replaces the layers of the one before";
    }
    Apply(R"({"sortingLayers": ["Background", "Default", "Foreground"]})");
    EXPECT_LT(SortingLayer::GetLayerValueFromName("Default"), SortingLayer::GetLayerValueFromName("Foreground"));
    EXPECT_LT(SortingLayer::GetLayerValueFromName("Background"), SortingLayer::GetLayerValueFromName("Default"));
}

TEST_F(ManifestSortingLayers, FaultsAreRefusedNamingTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"sortingLayers": "Foreground"})", "mainData: playerSettings.sortingLayers: expected an array of names"},
        {R"({"sortingLayers": ["Back", 2]})", "mainData: playerSettings.sortingLayers[1]: expected a name"},
        {R"({"sortingLayers": ["Back", ""]})", "mainData: playerSettings.sortingLayers[1]: expected a name"},
        {R"({"sortingLayers": ["Back", "Default", "Back"]})", "mainData: playerSettings.sortingLayers[2]: \"Back\" is listed twice"},
    };
    for (auto [settings, message] : cases) {
        SCOPED_TRACE(settings);
        try {
            Apply(settings);
            // Reached only when nothing was thrown. ADD_FAILURE lets the remaining cases run,
            // where FAIL would leave the test.
            ADD_FAILURE() << "read";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}
