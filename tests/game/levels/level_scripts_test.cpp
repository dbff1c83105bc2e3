// Every level of the game played by the shell, headless at a fixed delta time, with the scripted touches in
// tests/levels: its solution reaches the goal with the level's three stars and no death; its death script
// dies on a hazard, and the level reloads with that death counted against the hazard's kind. Each level also
// fits the play area on a wide and on a 4:3 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/application.hpp"
#include "engine/core/bounds.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/rect.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/user_folder.hpp"
#include "engine/core/vector2.hpp"
#include "engine/core/world.hpp"
#include "engine/host/host_app.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/level_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/core/scene.hpp"
#include "game/core/scene_manager.hpp"
#include "game/hero/check_visibility.hpp"
#include "game/hero/fly_logic.hpp"
#include "game/hero/kill_player.hpp"
#include "game/hero/level_ending.hpp"
#include "game/hero/screen_properties.hpp"
#include "game/hud/hud_menu_logic.hpp"
#include "game/level_objects/camera_movement.hpp"
#include "game/level_objects/cannon.hpp"
#include "game/level_objects/cloud.hpp"
#include "game/level_objects/door.hpp"
#include "game/level_objects/fan.hpp"
#include "game/level_objects/fly_through_button.hpp"
#include "game/level_objects/push_button.hpp"
#include "game/level_objects/skills_activator.hpp"
#include "game/level_objects/star.hpp"
#include "tests/engine/core/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using Keys = game::NotificationsKeyProvider;
using Killer = game::KillPlayer::typeOfKiller;

constexpr int kStarsPerLevel = 3;
constexpr int kLastLevel = 60;  // no level follows it
constexpr int kFrames = 500;  // 10 s of play: every script is over well before
const fs::path kAssets = fs::path(AMBRIX_SOURCE_DIR) / "assets";
const fs::path kScripts = fs::path(AMBRIX_SOURCE_DIR) / "tests" / "levels";

// What a run left behind: its exit status, its trace and the progress records it wrote.
struct Played {
    int status = 0;
    std::string err;
    std::string trace;
    std::vector<nlohmann::json> events;
    std::array<int, 3> killerDeaths{};  // by killer kind; 0 when absent
    int outOfViewDeaths = 0;
    int totalDeaths = 0;
    int bestCollected = -1;
    bool nextUnlocked = false;
    int errorsLogged = 0;

    int Count(std::string_view kind, std::string_view name) const {
        return int(std::ranges::count_if(events, [&](const nlohmann::json& e) { return e["kind"] == kind && e["name"] == name; }));
    }
    int Heard(std::string_view name) const { return Count("notification", name); }
    int FrameOf(std::string_view name) const {
        for (const auto& e : events)
            if (e["name"] == name) return e["frame"].get<int>();
        return -1;
    }
    // The notifications after the first `from` and before the first `to` that follows it; "(never)" is added
    // when no `to` follows.
    std::vector<std::string> HeardBetween(std::string_view from, std::string_view to) const {
        std::vector<std::string> heard;
        auto e = std::ranges::find_if(events, [&](const nlohmann::json& x) { return x["name"] == from; });
        if (e == events.end()) return {"(no " + std::string(from) + ")"};
        for (++e; e != events.end(); ++e) {
            if ((*e)["name"] == to) return heard;
            if ((*e)["kind"] == "notification") heard.push_back((*e)["name"]);
        }
        heard.push_back("(never)");
        return heard;
    }
};

std::string LevelName(int level) { return std::string(game::SceneManager::LevelScenePrefix) + std::to_string(level); }

std::string ReadScript(const std::string& name) {
    std::ifstream in(kScripts / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plays the level from a fresh user folder with the touches of the script's text, and reads back what it recorded.
Played PlayText(int level, const std::string& script, int frames = kFrames) {
    engine_test::TempFolder folder;
    folder.Write("touches.input", script);
    const fs::path userFolder = engine::UserFolder::Path();
    engine::host::Options options;
    options.dataDir = kAssets.string();
    options.userDir = (folder / "user").string();
    options.headless = true;
    options.level = level;
    options.frames = frames;
    options.fixedDt = 0.02f;
    options.inputFile = (folder / "touches.input").string();
    options.traceFile = (folder / "trace.jsonl").string();
    engine::PlayerPrefs::UseFile(folder / "user" / "prefs.json");
    engine::Debug::SetStderrEnabled(false);
    // A new process starts unpaused and has loaded no level yet: an earlier run here may have left a completed
    // level paused, and its level would count as the one reloaded.
    game::GameManager::paused = false;
    game::Scene::lastLevelIndex = -1;

    Played run;
    std::ostringstream err;
    {
        engine::LogCapture log;
        run.status = engine::host::RunHost(options, folder.path(), err);
        run.errorsLogged = log.Count(engine::LogType::Error) + log.Count(engine::LogType::Exception);
    }
    run.err = err.str();
    run.trace = folder.Read("trace.jsonl");
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);) run.events.push_back(nlohmann::json::parse(line));

    using engine::PlayerPrefs;
    const std::string_view killerKeys[] = {game::KillPlayer::KillerDeathsKey0, game::KillPlayer::KillerDeathsKey1,
                                           game::KillPlayer::KillerDeathsKey2};
    for (int kind = 0; kind < 3; ++kind) run.killerDeaths[kind] = PlayerPrefs::GetInt(std::string(killerKeys[kind]), 0);
    run.outOfViewDeaths = PlayerPrefs::GetInt(std::string(game::CheckVisibility::OutOfViewDeathsKey), 0);
    run.totalDeaths = PlayerPrefs::GetInt(std::string(game::SceneManager::TotalDeathsKey), 0);
    run.bestCollected = PlayerPrefs::GetInt(std::string(game::SceneManager::BestCollectedKeyPrefix) + LevelName(level), -1);
    run.nextUnlocked = PlayerPrefs::GetString(game::LevelManager::UnlockKey(level + 1)) == game::LevelManager::UnlockedValue;

    engine::PlayerPrefs::UseFile({});
    engine::UserFolder::Set(userFolder);
    engine::Debug::SetStderrEnabled(true);
    return run;
}

Played Play(int level, const std::string& script) { return PlayText(level, ReadScript(script)); }

// What every winning run shows, whatever touches it took.
void ExpectCompletedWithEveryStar(const Played& run, int level) {
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Count("scene", LevelName(level)), 1) << "never reloaded\n" << run.trace;
    EXPECT_EQ(run.Heard(Keys::PlayStarted), 1);
    EXPECT_EQ(run.Heard(Keys::StarCollected), kStarsPerLevel) << run.trace;
    EXPECT_EQ(run.Heard(Keys::HeroDied), 0) << run.trace;
    ASSERT_EQ(run.Heard(Keys::LevelCompleted), 1) << run.trace;
    ASSERT_EQ(run.Heard(Keys::LevelFinished), 1) << run.trace;
    EXPECT_LT(run.FrameOf(Keys::LevelCompleted), run.FrameOf(Keys::LevelFinished));
    EXPECT_EQ(run.bestCollected, kStarsPerLevel) << "the result records the stars";
    if (level < kLastLevel) {
        EXPECT_TRUE(run.nextUnlocked);
    }
    EXPECT_EQ(run.totalDeaths, 0);
}

using Gesture = std::vector<nlohmann::json>;

std::string Text(const std::vector<Gesture>& gestures) {
    std::string text;
    for (const Gesture& gesture : gestures)
        for (const nlohmann::json& touch : gesture) text += touch.dump() + "\n";
    return text;
}

// The display's buttons on a 1280x720 screen, in the scripts' screen points (from the bottom left).
constexpr std::array<int, 2> kPauseButton = {1215, 655};
constexpr std::array<int, 2> kResumeButton = {440, 165};
constexpr std::array<int, 2> kNextButton = {925, 145};
constexpr std::array<int, 2> kPauseRestartButton = {640, 165};
constexpr std::array<int, 2> kPauseMenuButton = {840, 165};
constexpr std::array<int, 2> kResultMenuButton = {545, 145};
constexpr std::array<int, 2> kResultRestartButton = {735, 145};

Gesture Tap(double time, std::array<int, 2> screen) {
    return {{{"time", time}, {"phase", "down"}, {"screen", screen}}, {{"time", time + 0.06}, {"phase", "up"}}};
}

// "Next" is tapped once every script is over and the result shows, and the following level gets a few frames.
constexpr double kNextAt = kFrames * 0.02 + 0.1;
constexpr int kNextFrames = 40;

struct LevelCase {
    int level;
    Killer killer;  // the kind of the hazard the death script runs into
};

const LevelCase kLevels[] = {
    {1, Killer::Fixed},
    {2, Killer::Fixed},
    {3, Killer::Moving},
    {4, Killer::Fixed},
    {5, Killer::Shot},
    {6, Killer::Fixed},
    {7, Killer::Shot},
    {8, Killer::Moving},
    {9, Killer::Fixed},
    {10, Killer::Fixed},
    {11, Killer::Fixed},
    {12, Killer::Fixed},
    {13, Killer::Fixed},
    {14, Killer::Fixed},
    {15, Killer::Fixed},
    {16, Killer::Fixed},
    {17, Killer::Fixed},
    {18, Killer::Fixed},
    {19, Killer::Fixed},
    {20, Killer::Fixed},
    {21, Killer::Fixed},
    {22, Killer::Fixed},
    {23, Killer::Shot},
    {24, Killer::Fixed},
    {25, Killer::Fixed},
    {26, Killer::Fixed},
    {27, Killer::Moving},
    {28, Killer::Shot},
    {29, Killer::Moving},
    {30, Killer::Fixed},
    {31, Killer::Fixed},
    {32, Killer::Moving},
    {33, Killer::Fixed},
    {34, Killer::Fixed},
    {35, Killer::Fixed},
    {36, Killer::Moving},
    {37, Killer::Fixed},
    {38, Killer::Moving},
    {39, Killer::Shot},
    {40, Killer::Moving},
    {41, Killer::Shot},
    {42, Killer::Fixed},
    {43, Killer::Fixed},
    {44, Killer::Fixed},
    {45, Killer::Fixed},
    {46, Killer::Fixed},
    {47, Killer::Shot},
    {48, Killer::Shot},
    {49, Killer::Shot},
    {50, Killer::Moving},
    {51, Killer::Fixed},
    {52, Killer::Moving},
    {53, Killer::Fixed},
    {54, Killer::Shot},
    {55, Killer::Fixed},
    {56, Killer::Moving},
    {57, Killer::Shot},
    {58, Killer::Fixed},
    {59, Killer::Moving},
    {60, Killer::Fixed},
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << LevelName(c.level); }

class LevelScripts : public ::testing::TestWithParam<LevelCase> {
protected:
    std::string Script(std::string_view suffix = "") const {
        return "level" + std::to_string(GetParam().level) + std::string(suffix) + ".input";
    }
};

INSTANTIATE_TEST_SUITE_P(Levels, LevelScripts, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// After the solution, the result's "Next" leads on to the following level, so the game plays through from the
// first level to the last.
TEST_P(LevelScripts, TheSolutionReachesTheGoalWithEveryStarAndNoDeath) {
    const int level = GetParam().level;
    const Played run = PlayText(level, ReadScript(Script()) + Text({Tap(kNextAt, kNextButton)}), kFrames + kNextFrames);
    ExpectCompletedWithEveryStar(run, level);
    EXPECT_EQ(run.errorsLogged, 0) << "the level's data loads and plays without an error";
    if (level < kLastLevel) {
        EXPECT_EQ(run.Count("scene", LevelName(level + 1)), 1) << "\"Next\" loads the following level\n" << run.trace;
    } else {
        EXPECT_EQ(std::ranges::count(run.events, "scene", [](const nlohmann::json& e) { return e["kind"]; }), 1)
            << "the last level's result has no \"Next\"\n" << run.trace;
    }
}

TEST_P(LevelScripts, DyingOnAHazardReloadsTheLevelWithTheDeathCounted) {
    const LevelCase& c = GetParam();
    const Played run = Play(c.level, Script("_death"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Heard(Keys::LevelCompleted), 0) << run.trace;
    ASSERT_EQ(run.Heard(Keys::HeroDied), 1) << run.trace;
    EXPECT_EQ(run.Heard(Keys::LevelRestarted), 1);
    EXPECT_EQ(run.Count("scene", LevelName(c.level)), 2) << "loaded, then reloaded after the death";
    EXPECT_EQ(run.totalDeaths, 1);
    EXPECT_EQ(run.outOfViewDeaths, 0) << "killed by a hazard, not by leaving the view";
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_EQ(run.killerDeaths[kind], kind == int(c.killer) ? 1 : 0) << "killer kind " << kind;
}

// The table plays every level of the game, each once and in order, so the chain of "Next" above has no gap.
TEST(LevelScriptsTable, HoldsEveryLevelOfTheGameOnce) {
    ASSERT_EQ(std::size(kLevels), size_t(kLastLevel));
    for (int n = 1; n <= kLastLevel; ++n) EXPECT_EQ(kLevels[n - 1].level, n);
}

// A jump aimed onto a fly-through switch presses it: the hero's colliders come back where it lands.
TEST(LevelScriptsAim, AJumpAimedOntoTheSwitchPressesIt) {
    const std::string onTheSwitch = R"({"time": 0.5, "phase": "down", "screen": [640, 360]}
{"time": 0.56, "phase": "up"}
{"time": 1.8, "phase": "down", "world": [-2.55, -2.0]}
{"time": 1.84, "phase": "move", "world": [-1.3, -2.0]}
{"time": 1.88, "phase": "move", "world": [0.0, -2.0]}
{"time": 1.94, "phase": "up", "world": [0.0, -2.0]}
)";
    const Played run = PlayText(4, onTheSwitch);
    EXPECT_EQ(run.Heard(Keys::HeroTeleported), 1) << run.trace;
    EXPECT_EQ(run.Heard(Keys::SwitchPressed), 1) << run.trace;
    EXPECT_EQ(run.Heard(Keys::LevelCompleted), 1) << run.trace;
}

// Only the game's last level is announced as the last one completed.
TEST(LevelScriptsLastLevel, OnlyTheLastLevelIsAnnouncedAsTheLastCompleted) {
    const int last = kLastLevel;
    const Played lastRun = Play(last, "level" + std::to_string(last) + ".input");
    ASSERT_EQ(lastRun.Heard(Keys::LevelCompleted), 1) << lastRun.trace;
    EXPECT_EQ(lastRun.Heard(Keys::LastLevelCompleted), 1) << lastRun.trace;
    const int before = std::end(kLevels)[-2].level;
    const Played earlier = Play(before, "level" + std::to_string(before) + ".input");
    ASSERT_EQ(earlier.Heard(Keys::LevelCompleted), 1) << earlier.trace;
    EXPECT_EQ(earlier.Heard(Keys::LastLevelCompleted), 0) << earlier.trace;
}

// On the last level, which holds the most parts.
TEST(LevelScriptsDeterminism, TheSameLevelAndTouchesGiveTheSameTrace) {
    const int level = std::end(kLevels)[-1].level;
    const std::string script = "level" + std::to_string(level) + ".input";
    const Played first = Play(level, script);
    const Played second = Play(level, script);
    ASSERT_EQ(first.Heard(Keys::LevelCompleted), 1) << first.trace;
    EXPECT_EQ(first.trace, second.trace);
}

// A player misses a little: each gesture of a solution (a down and what follows up to its release), one at a
// time, played 0.1 s early or late or released 0.25 units off in one of four directions, still wins every star.
struct Miss {
    const char* name;
    double seconds;
    float dx, dy;
};

const Miss kMisses[] = {
    {"Early", -0.1, 0, 0}, {"Late", 0.1, 0, 0},     {"Left", 0, -0.25f, 0},
    {"Right", 0, 0.25f, 0}, {"Below", 0, 0, -0.25f}, {"Above", 0, 0, 0.25f},
};

void PrintTo(const Miss& miss, std::ostream* os) { *os << miss.name; }

std::vector<Gesture> Gestures(const std::string& script) {
    std::vector<Gesture> gestures;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::json touch = nlohmann::json::parse(line);
        if (touch["phase"] == "down" || gestures.empty()) gestures.emplace_back();
        gestures.back().push_back(std::move(touch));
    }
    return gestures;
}

double Time(const nlohmann::json& touch) { return touch["time"].get<double>(); }

// The touches after the down that carry a world point move with the release; a tap released where it began
// has no point to move, and is left as it is.
bool MoveRelease(Gesture& gesture, float dx, float dy) {
    bool moved = false;
    for (size_t i = 1; i < gesture.size(); ++i) {
        nlohmann::json& touch = gesture[i];
        if (!touch.contains("world")) continue;
        touch["world"] = {touch["world"][0].get<float>() + dx, touch["world"][1].get<float>() + dy};
        moved = true;
    }
    return moved;
}

class LevelFairInput : public ::testing::TestWithParam<std::tuple<LevelCase, Miss>> {};

INSTANTIATE_TEST_SUITE_P(Levels, LevelFairInput, ::testing::Combine(::testing::ValuesIn(kLevels), ::testing::ValuesIn(kMisses)),
                         [](const auto& info) {
                             return "Level" + std::to_string(std::get<0>(info.param).level) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(LevelFairInput, EveryGestureMissedALittleStillWinsEveryStar) {
    const auto& [level, miss] = GetParam();
    const std::vector<Gesture> solution = Gestures(ReadScript("level" + std::to_string(level.level) + ".input"));
    ASSERT_FALSE(solution.empty());
    for (size_t g = 0; g < solution.size(); ++g) {
        std::vector<Gesture> variant = solution;
        Gesture& gesture = variant[g];
        for (nlohmann::json& touch : gesture) touch["time"] = Time(touch) + miss.seconds;
        if (miss.seconds == 0 && !MoveRelease(gesture, miss.dx, miss.dy)) continue;
        ASSERT_TRUE(g == 0 || Time(variant[g - 1].back()) < Time(gesture.front()))
            << "gesture " << g << " would begin before the one ahead of it ends";
        ASSERT_TRUE(g + 1 == variant.size() || Time(gesture.back()) < Time(variant[g + 1].front()))
            << "gesture " << g << " would end after the next one begins";
        SCOPED_TRACE("gesture " + std::to_string(g) + " missed: " + miss.name);
        ExpectCompletedWithEveryStar(PlayText(level.level, Text(variant)), level.level);
    }
}

// Where a pickup places a second hero, which idles where it appears, the first hero left unaimed flies on into
// a hazard after the pickup: the hero that is left can never move, so the level reloads.
class LevelSecondHero : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Levels, LevelSecondHero, ::testing::Values(14, 18, 20),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_P(LevelSecondHero, TheFirstHeroDyingLeavesOnlyTheIdleOneAndTheLevelReloads) {
    const int level = GetParam();
    std::vector<Gesture> taps = Gestures(ReadScript("level" + std::to_string(level) + ".input"));
    std::erase_if(taps, [](const Gesture& g) { return std::ranges::any_of(g, [](auto& t) { return t.contains("world"); }); });
    const Played run = PlayText(level, Text(taps));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Heard(Keys::LevelCompleted), 0) << run.trace;
    ASSERT_EQ(run.Heard(Keys::HeroDied), 1) << run.trace;
    EXPECT_EQ(run.Heard(Keys::LevelRestarted), 1) << run.trace;
    EXPECT_EQ(run.Count("scene", LevelName(level)), 2) << "loaded, then reloaded after the death";
}

// The hero, the goal, the stars, the hazards and cannons, the blowers and the switches of a level lie on the
// screen and strictly inside the play area, on a 16:9 and on a 4:3 screen, once the view's path reaches them.
struct ScreenCase {
    int width, height;
};

class LevelPlayArea : public ::testing::TestWithParam<std::tuple<LevelCase, ScreenCase>> {};

std::string PlayAreaCaseName(const ::testing::TestParamInfo<LevelPlayArea::ParamType>& info) {
    const LevelCase& level = std::get<0>(info.param);
    const ScreenCase& screen = std::get<1>(info.param);
    return "Level" + std::to_string(level.level) + "_" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlayArea,
                         ::testing::Combine(::testing::ValuesIn(kLevels),
                                            ::testing::Values(ScreenCase{1280, 720}, ScreenCase{1024, 768})),
                         PlayAreaCaseName);

namespace {

// Where the main camera shows the level from: its poses, frame by frame, as it travels its path (re-targeted
// by its checkpoints and waypoints, turning its roll) until a waypoint stops it or a play's time has passed.
// The hero is taken out so that it cannot end the run; a view without a path stays where it starts.
struct ViewPose {
    engine::Vector3 position;
    engine::Quaternion rotation;
};
std::vector<ViewPose> ViewPath(engine::World& world, engine::Camera& camera) {
    engine::Transform* view = camera.transform();
    std::vector<ViewPose> path{{view->position(), view->rotation()}};
    auto* movement = camera.GetComponent<game::CameraMovement>();
    if (!movement) return path;
    for (game::FlyLogic* hero : world.FindObjectsOfType<game::FlyLogic>()) hero->gameObject()->SetActive(false);
    movement->moving = true;
    for (int frame = 0; frame < kFrames && movement->speed != 0; ++frame) {
        world.Step(0.02f);
        path.push_back({view->position(), view->rotation()});
    }
    return path;
}

const ViewPose& NearestPose(const std::vector<ViewPose>& path, engine::Vector3 p) {
    auto flat = [p](const ViewPose& pose) {
        return engine::Vector2(pose.position.x - p.x, pose.position.y - p.y).sqrMagnitude();
    };
    return *std::ranges::min_element(path, {}, flat);
}

// A level loaded on a screen of the case's size, its view's path worked out, and the parts of it found.
class LevelOnScreen {
public:
    explicit LevelOnScreen(ScreenCase screen) {
        engine::PlayerPrefs::UseFile(folder_ / "prefs.json");
        engine::Debug::SetStderrEnabled(false);
        engine::Screen::width = screen.width;
        engine::Screen::height = screen.height;
    }
    ~LevelOnScreen() {
        world_.reset();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::PlayerPrefs::UseFile({});
        engine::Debug::SetStderrEnabled(true);
    }
    engine::Camera* Load(int level) {
        world_.emplace();
        engine::SceneLoader::Open(kAssets);
        engine::SceneLoader::LoadLevel(LevelName(level));
        world_->Run(3, 0.02f);
        return engine::Camera::main();
    }
    template <class... Kinds>
    std::vector<engine::Component*> Parts() {
        std::vector<engine::Component*> parts;
        auto add = [&](auto found) { parts.insert(parts.end(), found.begin(), found.end()); };
        (add(world_->FindObjectsOfType<Kinds>()), ...);
        return parts;
    }
    // Taken after the parts have been read: the hero leaves the level for it.
    std::vector<ViewPose> Path(engine::Camera& camera) { return ViewPath(*world_, camera); }
    // Shows the point from the pose of the view's path nearest to it, as a moving view does.
    static void LookAt(engine::Camera& camera, const std::vector<ViewPose>& path, engine::Vector3 p) {
        const ViewPose& pose = NearestPose(path, p);
        camera.transform()->SetPosition(pose.position);
        camera.transform()->SetRotation(pose.rotation);
    }

private:
    engine_test::TempFolder folder_;
    std::optional<engine::World> world_;
};

}  // namespace

TEST_P(LevelPlayArea, EveryPartLiesOnTheScreenInsideThePlayArea) {
    const auto& [level, screen] = GetParam();
    LevelOnScreen on(screen);
    engine::Camera* camera = on.Load(level.level);
    ASSERT_NE(camera, nullptr);
    const std::vector<engine::Component*> parts =
        on.Parts<game::FlyLogic, game::LevelEnding, game::Star, game::KillPlayer, game::Cannon, game::Cloud,
                 game::FlyThroughButton>();
    EXPECT_GE(parts.size(), size_t(2 + kStarsPerLevel + 1)) << "a hero, a goal, the stars and a hazard at least";
    using game::ScreenProperties;
    std::vector<std::pair<std::string, engine::Vector3>> placed;
    for (engine::Component* part : parts) placed.emplace_back(part->ToString(), part->transform()->position());
    const std::vector<ViewPose> path = on.Path(*camera);
    for (const auto& [name, p] : placed) {
        LevelOnScreen::LookAt(*camera, path, p);
        const engine::Vector3 v = camera->WorldToViewportPoint(p);
        EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1) << name << " off the screen";
        EXPECT_TRUE(v.x > ScreenProperties::minX && v.x < ScreenProperties::maxX && v.y > ScreenProperties::minY &&
                    v.y < ScreenProperties::maxY)
            << name << " outside the play area";
    }
}

namespace {

// A star of the counter pops in at this size before it settles.
constexpr float kStarPopInScale = 1.6f;

engine::Rect ScreenRect(const engine::RectTransform& element, float scale = 1) {
    const std::array<engine::Vector3, 4> corners = element.GetWorldCorners();
    const engine::Vector2 lo(corners[0].x, corners[0].y), hi(corners[2].x, corners[2].y);
    const engine::Vector2 centre = (lo + hi) * 0.5f, half = (hi - lo) * (0.5f * scale);
    return engine::Rect::MinMaxRect(centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y);
}

// What the HUD covers on the screen: each of its buttons, the star counter's box and each of its stars as it
// pops in.
std::vector<std::pair<std::string, engine::Rect>> HudCover() {
    std::vector<std::pair<std::string, engine::Rect>> cover;
    const std::vector<game::HUDMenuLogic*> hud = engine::FindObjectsOfType<game::HUDMenuLogic>();
    if (hud.size() != 1 || !hud[0]->hudPanel) return cover;
    // Hidden under a tip at the start of some levels, it is shown again once the tip is closed.
    for (engine::Transform* child : hud[0]->hudPanel->transform()->children()) {
        const auto* element = dynamic_cast<const engine::RectTransform*>(child);
        if (!element) continue;
        cover.emplace_back(child->gameObject()->GetName(), ScreenRect(*element));
        if (!child->gameObject()->GetComponent<engine::Animator>()) continue;
        for (engine::Transform* star : child->children())
            if (const auto* popping = dynamic_cast<const engine::RectTransform*>(star))
                cover.emplace_back(child->gameObject()->GetName() + "/" + star->gameObject()->GetName(),
                                   ScreenRect(*popping, kStarPopInScale));
    }
    return cover;
}

// The world box a part is drawn in: its own sprite's (a pendulum's bob, not its rod), else the sprites of the
// object it belongs to (a goal's ring, the hero's body), else its point.
engine::Bounds DrawnBounds(const engine::Component& part) {
    if (const auto* own = part.GetComponent<engine::SpriteRenderer>()) return own->bounds();
    engine::Bounds drawn(part.transform()->position(), engine::Vector3());
    bool first = true;
    for (const engine::SpriteRenderer* sprite :
         part.transform()->root()->GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (first) drawn = sprite->bounds();
        else drawn.Encapsulate(sprite->bounds());
        first = false;
    }
    return drawn;
}

engine::Rect OnScreen(const engine::Camera& camera, const engine::Bounds& drawn) {
    const engine::Vector3 lo = drawn.min(), hi = drawn.max();
    engine::Vector2 min(INFINITY, INFINITY), max(-INFINITY, -INFINITY);
    for (const engine::Vector3 corner :
         {lo, engine::Vector3(lo.x, hi.y, lo.z), engine::Vector3(hi.x, lo.y, lo.z), engine::Vector3(hi.x, hi.y, lo.z)}) {
        const engine::Vector3 s = camera.WorldToScreenPoint(corner);
        min = engine::Vector2::Min(min, engine::Vector2(s.x, s.y));
        max = engine::Vector2::Max(max, engine::Vector2(s.x, s.y));
    }
    return engine::Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

}  // namespace

// Nothing the player must see or aim at (the hero, the goal, stars, hazards and cannons, blowers and fans,
// switches, doors and pickups) is drawn under the HUD's buttons or its star counter, wherever the moving view
// shows it, on a 16:9 and on a 4:3 screen.
TEST_P(LevelPlayArea, NothingThePlayerMustSeeLiesUnderTheHud) {
    const auto& [level, screen] = GetParam();
    LevelOnScreen on(screen);
    engine::Camera* camera = on.Load(level.level);
    ASSERT_NE(camera, nullptr);
    const std::vector<std::pair<std::string, engine::Rect>> cover = HudCover();
    ASSERT_EQ(cover.size(), size_t(5 + kStarsPerLevel)) << "four buttons, the counter and its stars";
    const std::vector<engine::Component*> parts =
        on.Parts<game::FlyLogic, game::LevelEnding, game::Star, game::KillPlayer, game::Cannon, game::Cloud, game::Fan,
                 game::FlyThroughButton, game::PushButton, game::Door, game::SkillsActivator>();
    std::vector<std::pair<std::string, engine::Bounds>> placed;
    for (engine::Component* part : parts) placed.emplace_back(part->ToString(), DrawnBounds(*part));
    const std::vector<ViewPose> path = on.Path(*camera);
    for (const auto& [name, drawn] : placed) {
        LevelOnScreen::LookAt(*camera, path, drawn.center);
        const engine::Rect seen = OnScreen(*camera, drawn);
        for (const auto& [hud, covered] : cover) EXPECT_FALSE(seen.Overlaps(covered))
                << name << " under " << hud << ": drawn at x " << seen.xMin() << ".." << seen.xMax() << ", y "
                << seen.yMin() << ".." << seen.yMax() << " on the screen, it covers x " << covered.xMin() << ".."
                << covered.xMax() << ", y " << covered.yMin() << ".." << covered.yMax();
    }
}

// A pause, a tip and the start tip freeze the level: nothing happens under them until the game resumes, and
// then the level plays on as if the pause had not been.

class LevelPause : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Levels, LevelPause, ::testing::Range(2, 9),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_P(LevelPause, APauseFreezesTheLevelUntilResumeAndTheSolutionPlaysOn) {
    constexpr double kPaused = 5.0;
    const int level = GetParam();
    const std::vector<Gesture> solution = Gestures(ReadScript("level" + std::to_string(level) + ".input"));
    // At 1 s, or just after the gesture that is on at 1 s.
    double pauseAt = 1.0;
    for (const Gesture& gesture : solution)
        if (Time(gesture.front()) < pauseAt && Time(gesture.back()) >= pauseAt) pauseAt = Time(gesture.back()) + 0.04;
    std::vector<Gesture> script;
    for (const Gesture& gesture : solution)
        if (Time(gesture.front()) < pauseAt) script.push_back(gesture);
    script.push_back(Tap(pauseAt, kPauseButton));
    script.push_back(Tap(pauseAt + kPaused, kResumeButton));
    for (Gesture gesture : solution) {
        if (Time(gesture.front()) < pauseAt) continue;
        for (nlohmann::json& touch : gesture) touch["time"] = Time(touch) + kPaused;
        script.push_back(gesture);
    }
    const Played run = PlayText(level, Text(script), kFrames + int(kPaused / 0.02));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.HeardBetween(Keys::GamePaused, Keys::GameResumed), std::vector<std::string>{}) << run.trace;
    EXPECT_GE(run.FrameOf(Keys::GameResumed) - run.FrameOf(Keys::GamePaused), int(kPaused / 0.02) - 1);
    ExpectCompletedWithEveryStar(run, level);
}

TEST(LevelTips, TheStartTipFreezesLevelOneUntilOkAndShowsOnlyOnce) {
    // A tap on the level under the tip, then the solution, which begins with OK.
    std::vector<Gesture> script = {Tap(0.2, {100, 600})};
    for (const Gesture& gesture : Gestures(ReadScript("level1.input"))) script.push_back(gesture);
    const Played run = PlayText(1, Text(script));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Heard(Keys::StartTipShown), 1);
    EXPECT_EQ(run.HeardBetween(Keys::StartTipShown, Keys::GameResumed), std::vector<std::string>{}) << run.trace;
    EXPECT_LT(run.FrameOf(Keys::GameResumed), run.FrameOf(Keys::PlayStarted));
    ExpectCompletedWithEveryStar(run, 1);

    const Played died = Play(1, "level1_death.input");
    EXPECT_EQ(died.Count("scene", LevelName(1)), 2) << died.trace;
    EXPECT_EQ(died.Heard(Keys::StartTipShown), 1) << "not again when the level reloads\n" << died.trace;
}

TEST(LevelTips, LevelTwosTipHoldsTheHeroUntilOk) {
    const Played run = Play(2, "level2.input");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Heard(Keys::TipShown), 1);
    EXPECT_EQ(run.HeardBetween(Keys::TipShown, Keys::GameResumed), std::vector<std::string>{}) << run.trace;
    EXPECT_GT(run.FrameOf(Keys::GameResumed) - run.FrameOf(Keys::TipShown), 50) << "the tip stays up a second";
    ExpectCompletedWithEveryStar(run, 2);
}

// Where a level's moments meet the display's pop-ups: a pause while the hero jumps or dies, the result's
// buttons, a tip that comes as the game pauses. Each plays a script with the display's buttons tapped at its
// moments and ends where the player can go on.
struct SeamCase {
    const char* name;
    int level;
    const char* script;  // under tests/levels
    std::vector<std::pair<double, std::array<int, 2>>> taps;
    std::function<void(const Played&)> expect;
};

void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.name; }

bool Has(const std::vector<std::string>& heard, std::string_view name) { return std::ranges::find(heard, name) != heard.end(); }

const SeamCase kSeams[] = {
    {"PauseWhileTheHeroJumps", 14, "level14.input", {{2.76, kPauseButton}, {4.0, kResumeButton}},
     [](const Played& run) {
         EXPECT_EQ(run.HeardBetween(Keys::GamePaused, Keys::GameResumed), std::vector<std::string>{}) << run.trace;
         EXPECT_TRUE(Has(run.HeardBetween(Keys::GamePaused, Keys::HeroTeleported), Keys::GameResumed))
             << "the jump waited for the resume\n" << run.trace;
         ExpectCompletedWithEveryStar(run, 14);
     }},
    {"PauseWhileTheHeroDiesThenResume", 1, "level1_death.input", {{1.6, kPauseButton}, {3.0, kResumeButton}},
     [](const Played& run) {
         EXPECT_EQ(run.HeardBetween(Keys::GamePaused, Keys::GameResumed), std::vector<std::string>{}) << run.trace;
         EXPECT_TRUE(Has(run.HeardBetween(Keys::GamePaused, Keys::HeroDied), Keys::GameResumed))
             << "the death clip waited for the resume\n" << run.trace;
         EXPECT_EQ(run.Count("scene", LevelName(1)), 2) << "the death clip ends after the pause and the level reloads";
         EXPECT_EQ(run.totalDeaths, 1);
     }},
    {"PauseWhileTheHeroDiesThenRestart", 1, "level1_death.input", {{1.6, kPauseButton}, {3.0, kPauseRestartButton}},
     [](const Played& run) {
         EXPECT_EQ(run.Heard(Keys::LevelRestarted), 1) << run.trace;
         EXPECT_EQ(run.Count("scene", LevelName(1)), 2) << run.trace;
         EXPECT_EQ(run.Heard(Keys::HeroDied), 0) << "the old scene went before its death clip ended\n" << run.trace;
     }},
    {"PauseWhileTheHeroDiesThenMenu", 1, "level1_death.input", {{1.6, kPauseButton}, {3.0, kPauseMenuButton}},
     [](const Played& run) {
         EXPECT_EQ(run.Heard(Keys::LevelQuit), 1) << run.trace;
         EXPECT_EQ(run.Count("scene", game::SceneManager::MenuSceneName), 1) << run.trace;
         EXPECT_EQ(run.Heard(Keys::HeroDied), 0) << run.trace;
     }},
    {"RestartFromTheResult", 1, "level1.input", {{5.0, kResultRestartButton}},
     [](const Played& run) {
         EXPECT_EQ(run.Heard(Keys::LevelFinished), 1) << run.trace;
         EXPECT_EQ(run.Heard(Keys::LevelRestarted), 1) << run.trace;
         EXPECT_EQ(run.Count("scene", LevelName(1)), 2) << run.trace;
         EXPECT_EQ(run.bestCollected, kStarsPerLevel) << "the result was recorded before the restart";
     }},
    {"MenuFromTheResult", 1, "level1.input", {{5.0, kResultMenuButton}},
     [](const Played& run) {
         EXPECT_EQ(run.Heard(Keys::LevelFinished), 1) << run.trace;
         EXPECT_EQ(run.Count("scene", game::SceneManager::MenuSceneName), 1) << run.trace;
         EXPECT_EQ(run.bestCollected, kStarsPerLevel);
     }},
    {"ATipAsTheGamePauses", 2, "level2.input", {{1.06, kPauseButton}},
     [](const Played& run) {
         EXPECT_EQ(run.Heard(Keys::TipShown), 1) << run.trace;
         EXPECT_LT(run.FrameOf(Keys::GamePaused), run.FrameOf(Keys::TipShown)) << "the tip took over the pause";
         ExpectCompletedWithEveryStar(run, 2);
     }},
};

class LevelSeams : public ::testing::TestWithParam<SeamCase> {};

INSTANTIATE_TEST_SUITE_P(Seams, LevelSeams, ::testing::ValuesIn(kSeams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LevelSeams, ThePlayerCanGoOn) {
    const SeamCase& c = GetParam();
    std::vector<Gesture> script = Gestures(ReadScript(c.script));
    for (auto [time, button] : c.taps) script.push_back(Tap(time, button));
    std::ranges::stable_sort(script, {}, [](const Gesture& g) { return Time(g.front()); });
    const Played run = PlayText(c.level, Text(script));
    ASSERT_EQ(run.status, 0) << run.err;
    c.expect(run);
}

}  // namespace
