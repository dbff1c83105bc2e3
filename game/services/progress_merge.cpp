// How the progress records merge when another installation's copy arrives through the cloud: the better
// progress wins. Every key not named here (language, hint flags, the last level chosen, the map page, the
// first-launch flag, the level unlocks, which are only ever written as unlocked) takes the value written last.
#include <string>

#include "engine/prefs/prefs_merge.hpp"
#include "game/core/scene_manager.hpp"
#include "game/front_end/level_button_logic.hpp"
#include "game/hero/check_visibility.hpp"
#include "game/hero/kill_player.hpp"

namespace game {
namespace {

using engine::PrefMerge;

const struct {
    std::string_view prefix;
    PrefMerge rule;
} kProgressRules[] = {
    {SceneManager::BestCollectedKeyPrefix, PrefMerge::Larger},
    {SceneManager::FewestDeathsKeyPrefix, PrefMerge::Smaller},
    // The flags also begin their level counters' keys, which merge the same way.
    {SceneManager::AllStarsFlagPrefix, PrefMerge::Larger},
    {SceneManager::NoDeathFlagPrefix, PrefMerge::Larger},
    {SceneManager::PerfectFlagPrefix, PrefMerge::Larger},
    {SceneManager::AllStarsLevelCountKey, PrefMerge::Larger},
    {SceneManager::NoDeathLevelCountKey, PrefMerge::Larger},
    {SceneManager::PerfectLevelCountKey, PrefMerge::Larger},
    // 1 (every level perfect) outranks 2 (the last level completed).
    {SceneManager::GameCompletionKey, PrefMerge::Smaller},
    {SceneManager::LeaderboardReportedKey, PrefMerge::Larger},
    {SceneManager::TotalDeathsKey, PrefMerge::Larger},
    {KillPlayer::KillerDeathsKey0, PrefMerge::Larger},
    {KillPlayer::KillerDeathsKey1, PrefMerge::Larger},
    {KillPlayer::KillerDeathsKey2, PrefMerge::Larger},
    {CheckVisibility::OutOfViewDeathsKey, PrefMerge::Larger},
    {LevelButtonLogic::PathRevealedKeyPrefix, PrefMerge::Larger},
};

[[maybe_unused]] const bool registered = [] {
    for (auto& [prefix, rule] : kProgressRules) engine::SetPrefMergeRule(std::string(prefix), rule);
    return true;
}();

}  // namespace
}  // namespace game
