/*
 * Loads scenes, counts stars and deaths in the running level, and turns the result of a completed
 * level into stored records and achievement notifications. A load runs from LoadLevel through the
 * Load coroutine to OnLevelWasLoaded; then the new scene's marker calls SetLevelData, which clears
 * the counters if the level differs. Hub notifications raise the counters during play.
 * CompleteLevel compares them with the preferences store, so it has to run before the next load or
 * reset clears them.
 */
#include "game/core/scene_manager.hpp"

#include <algorithm>
#include <charconv>

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/start_options.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/input_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/core/scene.hpp"
#include "game/core/stored_count.hpp"

namespace game {

AMBRIX_COMPONENT(SceneManager);

// The shell's --level option names level scenes the way the game does.
[[maybe_unused]] static const bool levelNamesRegistered = [] {
    // Set during static initialisation, so the naming rule does not depend on a SceneManager
    // existing.
    engine::StartOptions::LevelSceneName() = [](int n) { return std::string(SceneManager::LevelScenePrefix) + std::to_string(n); };
    return true;
}();

using Keys = NotificationsKeyProvider;
using engine::PlayerPrefs;

namespace {

using Action = NotificationManager::NotificationAction;

// Counters over all levels pass no scene, so the prefix alone is their key.
std::string Key(std::string_view prefix, const std::string& scene = "") { return std::string(prefix) + scene; }

// Adds one to a stored counter and answers the new count.
int Raise(std::string_view key) {
    int count = OneMore(PlayerPrefs::GetInt(Key(key), 0));
    // Set but not saved: CompleteLevel saves once at its end for all its counters.
    PlayerPrefs::SetInt(Key(key), count);
    return count;
}

}  // namespace

void SceneManager::Start() {
    NotificationManager* hub = GameManager::GetNotificationManager();
    hub->AddListener(Keys::StarCollected, Action::Of(this, &SceneManager::OnStarCollected));
    hub->AddListener(Keys::LevelFinished, Action::Of(this, &SceneManager::OnLevelFinished));
    hub->AddListener(Keys::HeroDied, Action::Of(this, &SceneManager::AddDeath));
    hub->AddListener(Keys::LevelRestarted, Action::Of(this, &SceneManager::OnLevelRestarted));
    hub->AddListener(Keys::LevelQuit, Action::Of(this, &SceneManager::OnLevelQuit));
}

// The listeners have run when this returns. They get this manager as the sender and see its
// counters as they stand at the call.
void SceneManager::Broadcast(std::string_view name) { GameManager::GetNotificationManager()->Broadcast(name, this); }

// Joins all digits of the name, wherever they stand: "map2_7" gives 27. No name, no digits or a
// number too large for int gives 0.
int SceneManager::LevelNumberOf(const std::optional<std::string>& sceneName) {
    if (!sceneName) return 0;
    std::string digits;
    for (char c : *sceneName)
        if (c >= '0' && c <= '9') digits += c;
    int number = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return ec == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

void SceneManager::LoadLevel(const std::string& scene, bool showLoadingScene) {
    if (loadPending_) {
        engine::Debug::LogWarning("scene " + scene + " not loaded: an earlier load is still on its way");
        return;
    }
    GameManager::paused = false;
    // The objects that switched input off may go with the old scene and never hear a resume.
    if (InputManager* input = GameManager::GetInputManager()) input->disabled = false;
    // Needed for a reload of the same level: its marker reports no change, so ResetStats does not
    // run. The deaths are kept on purpose of that rule and go on counting over the retries.
    collected = 0;
    // Has to happen before the new scene's marker overwrites levelName.
    lastLevelName = levelName;
    if (showLoadingScene) engine::SceneLoader::LoadLevel(std::string(LoadingSceneName));
    StartCoroutine(Load(scene));
}

// The name is taken by value because the coroutine outlives the caller's string.
engine::Coroutine SceneManager::Load(std::string scene) {
    const int load = ++loads_;
    loadPending_ = true;
    pendingScene_ = scene;
    co_await engine::WaitForSeconds{0};
    // A null operation skips the wait and, with the load still pending, is handled below as a
    // failed load.
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneLoader::LoadLevelAsync(scene);
    if (op) co_await op;
    // Two ways to have succeeded: the flag is down because the scene arrived, or it is up again
    // for a newer load. If load 3 arrived and its scene at once asked for load 4, load 3 wakes to
    // find loads_ at 4 and must not report a failure.
    if (load != loads_ || !loadPending_) co_return;
    // The scene never came (the loader has said why): the player would be left on the loading screen.
    loadPending_ = false;
    // The menu is itself the fallback, so trying it again here could repeat without end.
    if (scene == MenuSceneName) co_return;
    engine::Debug::LogError("scene " + scene + " did not load; back to the level map");
    returnToMap = true;
    LoadLevel(std::string(MenuSceneName), false);
}

// The new scene is in place before any of its objects starts, so a load asked for in its first frame goes.
// A pause that came during the load (the application away on the loading screen) has no pop-up in the new
// scene to lift it: left on, the level would play with its hazards off.
void SceneManager::OnLevelWasLoaded(int) {
    // The loading scene arrives here too and must not end the wait for the real one.
    if (engine::SceneLoader::loadedLevelName() != pendingScene_) return;
    loadPending_ = false;
    GameManager::paused = false;
}

void SceneManager::SetLevelData(Scene& marker, bool levelChanged) {
    // Updated even when the level is the same; only the counters and flags below depend on a
    // change.
    levelName = marker.levelName;
    if (!levelChanged) return;
    ResetStats();
    // In the menu both flags keep their values, so what the last level left in them can still be
    // read there.
    if (*levelName != MenuSceneName) {
        returnToMap = false;
        levelInProgress = true;
    }
}

void SceneManager::ResetStats() {
    // Cleared before the broadcast, so listeners read zeros.
    collected = 0;
    deaths = 0;
    Broadcast(Keys::LevelStatsReset);
}

void SceneManager::OnStarCollected(engine::Component*) { ++collected; }
void SceneManager::OnLevelFinished(engine::Component*) { levelInProgress = false; }
// Deaths stay: they count over all tries at the level.
void SceneManager::OnLevelRestarted(engine::Component*) { collected = 0; }
void SceneManager::OnLevelQuit(engine::Component*) { returnToMap = true; }

void SceneManager::AddDeath(engine::Component*) {
    ++deaths;
    // Equality makes this fire once between two resets, on the 20th death and not on the 21st.
    if (deaths == 20) Broadcast(Keys::Deaths20InLevel);
    if (deaths == 50) Broadcast(Keys::Deaths50InLevel);
    // One more death in the running total over all levels.
    int total = OneMore(PlayerPrefs::GetInt(Key(TotalDeathsKey), 0));
    PlayerPrefs::SetInt(Key(TotalDeathsKey), total);
    // Saved on each death, so the total does not depend on the level being completed.
    PlayerPrefs::Save();
    if (total >= 5000) Broadcast(Keys::TotalDeaths5000);
}

// True after a reload, when LoadLevel has copied the name and the new marker has reported the same
// one. False while no earlier level is known.
bool SceneManager::IsSameLevelAsLast() const {
    if (!lastLevelName || lastLevelName->empty()) return false;
    return levelName && *lastLevelName == *levelName;
}

int SceneManager::GetLevelNumber() const { return LevelNumberOf(levelName); }
int SceneManager::GetLastLevelNumber() const { return LevelNumberOf(lastLevelName); }

void SceneManager::CompleteLevel() {
    const int n = GetLevelNumber();
    if (n == 40)
        Broadcast(Keys::Level40Completed);
    else if (n == 20)
        Broadcast(Keys::Level20Completed);
    if (n == LevelManager::maxLevel) {
        Broadcast(Keys::LastLevelCompleted);
        if (!PlayerPrefs::HasKey(Key(LeaderboardReportedKey))) {
            // A damaged store may hold a negative total; no board takes a negative death count.
            int total = std::max(0, PlayerPrefs::GetInt(Key(TotalDeathsKey), 0));
            // The flag is set only once the report has arrived, so a failed one is tried again next time.
            if (SocialManager* social = GameManager::GetSocialManager())
                social->ReportScore(total, std::string(LeaderboardId), [](bool ok) {
                    if (!ok) return;
                    // Captures nothing of this manager, so the answer may come after it is gone.
                    // It saves for itself, since the save at the end of CompleteLevel may be long
                    // past.
                    PlayerPrefs::SetInt(Key(LeaderboardReportedKey), 1);
                    PlayerPrefs::Save();
                });
        }
        // Written only where no value exists, so a 1 stored for 60 perfect levels is not turned
        // back into 2.
        if (!PlayerPrefs::HasKey(Key(GameCompletionKey))) PlayerPrefs::SetInt(Key(GameCompletionKey), 2);
    }

    const std::string s = engine::SceneLoader::loadedLevelName();
    // Both records are read before either is overwritten; the fallbacks apply on a level's first
    // completion.
    const int best = PlayerPrefs::GetInt(Key(BestCollectedKeyPrefix, s), 0);
    const int fewest = PlayerPrefs::GetInt(Key(FewestDeathsKeyPrefix, s), NoFewestDeaths);

    // With a best of 2, collecting 3 stores 3 and counts the level. Collecting 3 again is no new
    // best, so the level is not counted twice.
    if (collected > best) {
        PlayerPrefs::SetInt(Key(BestCollectedKeyPrefix, s), collected);
        Broadcast(Keys::NewBestCollected);
        if (collected >= 3) {
            Broadcast(Keys::AllStarsCollected);
            PlayerPrefs::SetInt(Key(AllStarsFlagPrefix, s), 1);
            int count = Raise(AllStarsLevelCountKey);
            if (count == 30) Broadcast(Keys::AllStarsLevels30);
            if (count == LevelManager::maxLevel) Broadcast(Keys::AllStarsLevels60);
        }
    }
    if (deaths < fewest) {
        PlayerPrefs::SetInt(Key(FewestDeathsKeyPrefix, s), deaths);
        Broadcast(Keys::NewFewestDeaths);
        // Nothing is lower than a stored 0, so a level enters the no-death count once.
        if (deaths == 0) {
            Broadcast(Keys::LevelWithoutDeath);
            PlayerPrefs::SetInt(Key(NoDeathFlagPrefix, s), 1);
            if (Raise(NoDeathLevelCountKey) == 30) Broadcast(Keys::NoDeathLevels30);
        }
    }
    // Both feats must fall in one play, and they may come after each record was set separately: 3
    // stars with 2 deaths, then 0 deaths with 1 star, then both. The last play beats no record, so
    // this check stands apart, and the flag keeps the level from counting again.
    if (deaths == 0 && collected >= 3 && !PlayerPrefs::HasKey(Key(PerfectFlagPrefix, s))) {
        PlayerPrefs::SetInt(Key(PerfectFlagPrefix, s), 1);
        int count = Raise(PerfectLevelCountKey);
        if (count == 30) Broadcast(Keys::PerfectLevels30);
        if (count == LevelManager::maxLevel) {
            Broadcast(Keys::PerfectLevels60);
            // Replaces the 2 that completing the last level may have stored, even earlier in this
            // same call.
            if (PlayerPrefs::GetInt(Key(GameCompletionKey), 0) != 1) PlayerPrefs::SetInt(Key(GameCompletionKey), 1);
        }
    }
    // One save covers the records, flags and counts set above.
    PlayerPrefs::Save();
}

}  // namespace game
