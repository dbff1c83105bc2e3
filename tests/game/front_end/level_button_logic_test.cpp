/*
 * Drives one level button through a small map scene and checks what it shows, draws and stores.
 * The fixture builds the node, button and path object, then runs a frame so the button can find
 * its parts and subscribe to MapMoved. Tests feed it a record with SetState and a zoom with
 * ZoomTo, then read which children are active. Path tests call RevealPath and StopPath and watch
 * three results: dots in the emitter, broadcasts counted by a probe, and the flag in the
 * preferences file.
 */
#include "game/front_end/level_button_logic.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/transform.hpp"
#include "engine/kits/path_terrain.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/ellipsoid_particle_emitter.hpp"
#include "engine/ui/text.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/front_end/map_controller.hpp"
#include "game/front_end/map_path_renderer.hpp"
#include "game/level_objects/poly_bezier.hpp"
#include "tests/game/core/game_core_fixture.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::LogType;
using game::GameManager;
using game::LevelButtonLogic;
using game::MapPathRenderer;
using Keys = game::NotificationsKeyProvider;

// A map root holding the node of level 3 (a green path terrain, the button child with all its children) and
// the path object of level 3. The map controller's zoom progress is 1 - |z| / 10.
class LevelButtonTest : public game_test::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        game_test::MakeHub(world);
        map = GameObject::Create("Map");
        node = Child(map, "Level3");
        terrain = node->AddComponent<engine::Ferr2DT_PathTerrain>();
        terrain->pathVerts = {{0, 0}, {4, 0}};
        // Green differs from the black that SetState paints, so a repaint, or the lack of one,
        // shows in the mesh.
        terrain->vertexColor = Color::green;
        terrain->Build(true);
        button = Child(node, "Button");
        Child(button, LevelButtonLogic::LevelNumberChildName)->AddComponent<engine::Text>()->text = "3";
        Child(button, LevelButtonLogic::LevelCaptionChildName);
        for (auto name : LevelButtonLogic::StarChildNames) Child(button, name);
        Child(button, LevelButtonLogic::DeathsChildName)->AddComponent<engine::Text>();
        Child(button, LevelButtonLogic::PerfectBadgeChildName);
        Child(button, LevelButtonLogic::LockChildName);
        // Added after its children, because the frame below makes the button look them up by name.
        logic = button->AddComponent<LevelButtonLogic>();

        pathObject = Child(map, std::string(LevelButtonLogic::MapPathNamePrefix) + "3");
        pathObject->AddComponent<game::PolyBezier>()->path = {{{0, 0, 0}, {6, 0, 0}}, {{0, 0, 0}, {2, 0, 0}},
                                                              {{4, 0, 0}, {6, 0, 0}}};
        path = pathObject->AddComponent<MapPathRenderer>();
        // A known count, so that a path drawn in full can be told from one that is still empty.
        path->dotCount = 8;

        controller = GameObject::Create("Map controller")->AddComponent<game::MapController>();
        animationStarts = game_test::MakeProbe("started");
        GameManager::GetNotificationManager()->AddListener(Keys::MapPathAnimationStarted,
                                                           animationStarts->Listener());
        world.Step(0.02f);
        // Set after the first frame. With these bounds z 10 gives progress 0, z 5 gives 0.5 and z
        // 0 gives 1.
        controller->minZ = 0;
        controller->maxZ = 10;
        log_.Clear();  // the controller's start without a map to zoom
    }

    static GameObject* Child(GameObject* parent, std::string_view name) {
        GameObject* child = GameObject::Create(std::string(name));
        child->transform()->SetParent(parent->transform());
        return child;
    }
    // The child is used without a check, so the name must be one that SetUp created. The flag is
    // the child's own, whatever its parents' state.
    bool Active(std::string_view name) const { return button->transform()->Find(name)->gameObject()->activeSelf(); }
    int StarsShown() const {
        int shown = 0;
        for (auto name : LevelButtonLogic::StarChildNames) shown += Active(name);
        return shown;
    }
    std::string DeathsText() const {
        return button->transform()->Find(LevelButtonLogic::DeathsChildName)->gameObject()->GetComponent<engine::Text>()->text;
    }
    // The colour of every vertex of the drawn terrain mesh, or clear when they differ.
    Color DrawnTerrainColour() const {
        const auto& colors = node->GetComponent<engine::MeshFilter>()->sharedMesh->colors;
        for (const Color& c : colors)
            if (!(c == colors.front())) return Color::clear;
        // The mesh needs at least one vertex here; the Build call in SetUp provides it.
        return colors.front();
    }
    // Writes z straight into the controller and announces it without running a frame, so the map's
    // position plays no part. The controller must be the sender, since the button refuses MapMoved
    // from other objects.
    void ZoomTo(float z) {
        controller->z = z;
        GameManager::GetNotificationManager()->Broadcast(Keys::MapMoved, controller);
    }
    // Before the first drawing there may be no emitter, which counts as zero dots.
    int Drawn() const { return path->emitter ? path->emitter->particleCount() : 0; }
    // Opens the preferences file anew, so a flag that was set but not yet saved reads as absent.
    // An empty result means no entry, which is different from a stored 0.
    std::optional<int> SavedFlag() const {
        auto entries = engine::PrefsStore(prefsFile_).Entries();
        auto found = entries.find(LevelButtonLogic::PathRevealedKey(3));
        if (found == entries.end()) return std::nullopt;
        return std::get<int>(found->second);
    }

    GameObject* map = nullptr;
    GameObject* node = nullptr;
    GameObject* button = nullptr;
    GameObject* pathObject = nullptr;
    engine::Ferr2DT_PathTerrain* terrain = nullptr;
    LevelButtonLogic* logic = nullptr;
    MapPathRenderer* path = nullptr;
    game::MapController* controller = nullptr;
    game_test::Probe* animationStarts = nullptr;
};

// The frame in SetUp has already started the button, so its references and the hidden children can
// be checked at once.
TEST_F(LevelButtonTest, StartFindsItsPartsAndShowsOnlyTheNumber) {
    EXPECT_EQ(logic->terrain, terrain);
    EXPECT_EQ(logic->numberLabel->name, LevelButtonLogic::LevelNumberChildName);
    EXPECT_EQ(logic->deathsLabel->gameObject()->name, LevelButtonLogic::DeathsChildName);
    EXPECT_EQ(logic->GetLevelNumber(), 3);
    EXPECT_FALSE(logic->detailsShown);
    EXPECT_EQ(StarsShown(), 0);
    EXPECT_FALSE(Active(LevelButtonLogic::DeathsChildName));
    EXPECT_FALSE(Active(LevelButtonLogic::PerfectBadgeChildName));
    EXPECT_FALSE(Active(LevelButtonLogic::LevelCaptionChildName));
    EXPECT_TRUE(Active(LevelButtonLogic::LevelNumberChildName));
    EXPECT_TRUE(Active(LevelButtonLogic::LockChildName)) << "the lock waits for the state";
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

TEST_F(LevelButtonTest, ZoomedInAnUnlockedLevelShowsItsRecord) {
    struct Case {
        int stars, deaths;
        int starsShown;
        const char* deathsLabel;  // null: hidden
        bool badge;
        bool terrainBlack;
    };
    // Three or more stars with 0 deaths is a perfect record: the badge replaces the deaths label
    // and the terrain keeps its green. {2, 0} is not perfect and shows "0". A negative count, as
    // in {0, -1}, hides the label, and 5 stars light just the three there are.
    const Case cases[] = {
        {3, 0, 3, nullptr, true, false}, {2, 0, 2, "0", false, true}, {3, 4, 3, "4", false, true},
        {0, -1, 0, nullptr, false, true}, {1, 12, 1, "12", false, true}, {5, 0, 3, nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars, " + std::to_string(c.deaths) + " deaths");
        // An earlier case may have left the terrain black, and a perfect record does not paint it
        // green again, so each case starts from a fresh green mesh.
        terrain->vertexColor = Color::green;
        terrain->Build(true);
        // Zoomed out fully, the details are hidden when the new record arrives; the later zoom to
        // 5 must then show this record and not the previous one.
        ZoomTo(10);
        logic->SetState(true, c.stars, c.deaths, false);
        EXPECT_FALSE(Active(LevelButtonLogic::LockChildName));
        EXPECT_EQ(terrain->vertexColor, c.terrainBlack ? Color::black : Color::green);
        EXPECT_EQ(DrawnTerrainColour(), terrain->vertexColor) << "the mesh is rebuilt with the colour";

        ZoomTo(5);
        EXPECT_TRUE(logic->detailsShown);
        EXPECT_EQ(StarsShown(), c.starsShown);
        EXPECT_EQ(Active(LevelButtonLogic::DeathsChildName), c.deathsLabel != nullptr);
        if (c.deathsLabel) {
            EXPECT_EQ(DeathsText(), c.deathsLabel);
        }
        EXPECT_EQ(Active(LevelButtonLogic::PerfectBadgeChildName), c.badge);
        EXPECT_TRUE(Active(LevelButtonLogic::LevelCaptionChildName));
        EXPECT_FALSE(Active(LevelButtonLogic::LevelNumberChildName));
    }
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

// With the threshold at 0.5, z 5.01 gives a progress of 0.499 and stays hidden, while z 5 gives
// exactly 0.5 and shows.
TEST_F(LevelButtonTest, DetailsShowFromTheThresholdOnAndHideBelowIt) {
    logic->SetState(true, 2, 3, false);
    ZoomTo(5.01f);
    EXPECT_FALSE(logic->detailsShown);
    ZoomTo(5);
    ASSERT_FLOAT_EQ(controller->GetZoomProgress(), logic->detailsThreshold);
    EXPECT_TRUE(logic->detailsShown) << "a progress equal to the threshold shows them";
    EXPECT_EQ(StarsShown(), 2);

    // Progress drops to 0.4, so the change must also run backwards: stars, deaths and caption go
    // and the number returns.
    ZoomTo(6);
    EXPECT_FALSE(logic->detailsShown);
    EXPECT_EQ(StarsShown(), 0);
    EXPECT_FALSE(Active(LevelButtonLogic::DeathsChildName));
    EXPECT_FALSE(Active(LevelButtonLogic::LevelCaptionChildName));
    EXPECT_TRUE(Active(LevelButtonLogic::LevelNumberChildName));

    // A changed threshold counts from the next MapMoved on: z 2 gives 0.8, below 0.9, and z 0
    // gives 1.
    logic->detailsThreshold = 0.9f;
    ZoomTo(2);
    EXPECT_FALSE(logic->detailsShown);
    ZoomTo(0);
    EXPECT_TRUE(logic->detailsShown);
}

TEST_F(LevelButtonTest, LockedLevelKeepsItsLockAndNumberWhenZoomedIn) {
    // The 5000 deaths are there to prove that a locked level hides its record even when it has
    // one.
    logic->SetState(false, 0, 5000, false);
    EXPECT_TRUE(Active(LevelButtonLogic::LockChildName));
    EXPECT_EQ(DrawnTerrainColour(), Color::black);
    ZoomTo(0);
    // The flag follows the zoom alone, so it is true although the lock keeps the record hidden.
    EXPECT_TRUE(logic->detailsShown);
    EXPECT_TRUE(Active(LevelButtonLogic::LockChildName));
    EXPECT_TRUE(Active(LevelButtonLogic::LevelNumberChildName));
    EXPECT_FALSE(Active(LevelButtonLogic::LevelCaptionChildName));
    EXPECT_EQ(StarsShown(), 0);
    EXPECT_FALSE(Active(LevelButtonLogic::DeathsChildName));

    logic->RevealPath();
    EXPECT_EQ(Drawn(), 0) << "a locked level draws no path";
    EXPECT_EQ(SavedFlag(), std::nullopt);
}

TEST_F(LevelButtonTest, FirstRevealIsAnimatedAndStoredLaterOnesAreImmediate) {
    logic->SetState(true, 1, 2, false);
    EXPECT_EQ(animationStarts->calls, 0);
    // The path object is looked up by the level number in its name. With no flag stored, this call
    // announces the animation and writes the flag.
    logic->RevealPath();
    EXPECT_EQ(animationStarts->calls, 1);
    EXPECT_EQ(SavedFlag(), 1) << "stored and saved";
    EXPECT_TRUE(logic->pathRevealed);
    EXPECT_TRUE(logic->pathShown);
    EXPECT_EQ(logic->path, path);

    // Emptied by hand, so that a second drawing would show up as a count above zero.
    path->emitter->ClearParticles();
    logic->RevealPath();
    EXPECT_EQ(Drawn(), 0) << "drawn once until the next StopPath";

    // Switched on by hand to make the switching off in StopPath visible.
    path->emitter->emit = true;
    logic->StopPath();
    EXPECT_FALSE(path->emitter->emit);
    EXPECT_FALSE(logic->pathShown);
    // StopPath cleared pathShown but not pathRevealed, so the path is drawn again, without an
    // animation: the probe stays at 1 and all 8 dots are there at once.
    logic->RevealPath();
    EXPECT_EQ(animationStarts->calls, 1);
    EXPECT_EQ(Drawn(), path->dotCount) << "drawn again, at once";
}

TEST_F(LevelButtonTest, StoredFlagGivenWithTheStateDrawsThePathAtOnce) {
    // The last argument is the stored flag. SetState draws the path itself here, with no call to
    // RevealPath.
    logic->SetState(true, 3, 0, true);
    EXPECT_EQ(animationStarts->calls, 0);
    EXPECT_EQ(Drawn(), path->dotCount);
    EXPECT_TRUE(logic->pathShown);
    EXPECT_EQ(SavedFlag(), std::nullopt) << "the flag came from the store; it is not written again";
}

TEST_F(LevelButtonTest, MarkPathRevealedWritesOnlyAnAbsentFlag) {
    logic->MarkPathRevealed();
    EXPECT_EQ(SavedFlag(), 1);
    // Marking touches the store alone; the button's own flag is left as it was.
    EXPECT_FALSE(logic->pathRevealed);

    // A 7 differs from the 1 that marking writes, so overwriting it would be noticed. The Save is
    // needed because SavedFlag reads the file.
    engine::PlayerPrefs::SetInt(LevelButtonLogic::PathRevealedKey(3), 7);
    engine::PlayerPrefs::Save();
    logic->MarkPathRevealed();
    EXPECT_EQ(SavedFlag(), 7);
}

TEST_F(LevelButtonTest, LevelNumberIsTheIntegerOfTheNumberLabel) {
    // Outer spaces and a sign are accepted. Empty text, trailing letters, an inner space and a
    // number too large for int all give 0.
    const std::pair<const char*, int> cases[] = {
        {"3", 3}, {" 12 ", 12}, {"+7", 7}, {"-2", -2}, {"", 0}, {"4a", 0}, {"x", 0}, {"99999999999", 0}, {"1 2", 0},
    };
    auto* label = logic->numberLabel->GetComponent<engine::Text>();
    for (auto [text, expected] : cases) {
        SCOPED_TRACE(text);
        log_.Clear();
        label->text = text;
        EXPECT_EQ(logic->GetLevelNumber(), expected);
        // 0 stands for an unreadable label here, so the same value decides whether exactly one
        // error is expected.
        EXPECT_EQ(log_.Count(LogType::Error), expected == 0 ? 1 : 0);
    }
    // With an unreadable number there is no path to look up and no key to store under, so all
    // three calls must leave both alone.
    label->text = "x";
    logic->MarkPathRevealed();
    logic->SetState(true, 1, 1, false);
    logic->RevealPath();
    EXPECT_EQ(Drawn(), 0);
    // The whole file is searched, since a flag under whatever number would be wrong. The rfind
    // from position 0 returns 0 exactly when the key begins with the prefix.
    const engine::PrefsStore saved(prefsFile_);
    for (const auto& [key, value] : saved.Entries())
        EXPECT_NE(key.rfind(LevelButtonLogic::PathRevealedKeyPrefix, 0), 0u) << "nothing stored under a bad number";
}

TEST_F(LevelButtonTest, MissingPathObjectOrRendererLeavesThePathAlone) {
    logic->SetState(true, 1, 1, false);
    // Renaming is enough to make the path object missing, because it is found by name.
    pathObject->name = "Elsewhere";
    logic->RevealPath();
    logic->StopPath();
    EXPECT_FALSE(logic->pathShown);
    EXPECT_EQ(SavedFlag(), std::nullopt);
    EXPECT_EQ(log_.Count(LogType::Error), 0) << "a level without a path is normal";

    // This object has the right name but no renderer. StopPath accepts that silently, while
    // RevealPath logs an error naming the object.
    GameObject* bare = Child(map, std::string(LevelButtonLogic::MapPathNamePrefix) + "3");
    logic->StopPath();
    EXPECT_EQ(log_.Count(LogType::Error), 0);
    logic->RevealPath();
    EXPECT_TRUE(log_.Contains(LogType::Error, bare->ToString()));
    EXPECT_FALSE(logic->pathShown);
    EXPECT_EQ(SavedFlag(), std::nullopt) << "a path that cannot be drawn is not recorded as revealed";
}

TEST_F(LevelButtonTest, MissingPartsAreNamedAndStopTheButton) {
    // A second button under the same node finds the node's terrain but lacks its stars and its
    // deaths text, so the errors must name those parts and not the terrain.
    GameObject* other = Child(node, "Other button");
    Child(other, LevelButtonLogic::LevelNumberChildName)->AddComponent<engine::Text>()->text = "3";
    Child(other, LevelButtonLogic::DeathsChildName);  // without its text
    auto* partial = other->AddComponent<LevelButtonLogic>();
    world.Step(0.02f);
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(LevelButtonLogic::StarChildNames[1])));
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(LevelButtonLogic::DeathsChildName)));
    EXPECT_FALSE(log_.Contains(LogType::Error, "path terrain"));

    log_.Clear();
    partial->SetState(true, 1, 1, false);
    partial->ShowDetails();
    // One error for each of the two calls: an incomplete button reports and stops instead of
    // working with missing parts.
    EXPECT_EQ(log_.Count(LogType::Error), 2);
    EXPECT_EQ(DrawnTerrainColour(), Color::green) << "stopped before the terrain";

    // Cleared by hand first, then the map is zoomed in fully; a subscribed button would set it
    // again.
    partial->detailsShown = false;
    ZoomTo(0);
    EXPECT_FALSE(partial->detailsShown) << "never subscribed";
}

TEST_F(LevelButtonTest, MapMovedFromAnotherSenderIsLoggedAndIgnored) {
    logic->SetState(true, 1, 1, false);
    // The terrain is no map controller, so no zoom progress can be taken from it.
    GameManager::GetNotificationManager()->Broadcast(Keys::MapMoved, terrain);
    EXPECT_FALSE(logic->detailsShown);
    EXPECT_EQ(log_.Count(LogType::Error), 1);
}

}  // namespace
