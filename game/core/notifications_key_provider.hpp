/*
 * Gives each notification one fixed text, kept in a constexpr table and reachable both by number
 * and by a named field. The fields copy the table's views, so a field and its entry share the same
 * characters in memory. The hub compares names by text, and picks the slot of its lookup shortcut
 * by the address of those characters, so a name passed through its field keeps to one slot.
 */
#pragma once
// The names of the game's notifications. Code names a notification only through these fields.
#include <array>
#include <string_view>

namespace game {

// The table stands before the fields because their initialisers read it. Its size is written out:
// a 58th text does not compile, but with one text too few the last entry would silently be an
// empty view. Two equal texts would merge the listeners of two notifications into one list.
struct NotificationsKeyProvider {
    // Every name by its index, 0 to 56; the texts are pairwise different. HeroDied is also the hero's death
    // trigger; AudioSilenced, AudioRestored and ReplayShared are also the names of their analytics events.
    static constexpr std::array<std::string_view, 57> byIndex = {
        "GamePaused", "GameResumed", "HatchActivated", "LevelRestarted", "TouchBegan", "TouchEnded",
        "ShieldCollected", "ShieldExpired", "HeroDied", "HeroTouched", "HeroReleased", "SpeedBoostCollected",
        "WallPassCollected", "CloudEntered", "StarCollected", "NewBestCollected", "NewFewestDeaths",
        "LevelCompleted", "StartTipShown", "SwitchPressed", "PlayStarted", "LevelQuit", "LevelSelected",
        "GameUnpaused", "HeroTeleported", "AudioSilenced", "AudioRestored", "TipShown", "LanguageChanged",
        "LevelFinished", "Deaths20InLevel", "Deaths50InLevel", "TotalDeaths5000", "AllStarsCollected",
        "LevelWithoutDeath", "Level20Completed", "Level40Completed", "LastLevelCompleted", "PerfectLevels30",
        "PerfectLevels60", "AllStarsLevels30", "AllStarsLevels60", "NoDeathLevels30", "KillerType0Deaths30",
        "KillerType2Deaths30", "KillerType1Deaths30", "OutOfViewDeaths30", "SocialSignedIn", "ReplayShared",
        "LevelStatsReset", "MapMoved", "MapPathAnimationStarted", "MapPathAnimationFinished",
        "MapPathPointMoved", "Pinch", "SingleTouch", "MultiTouch",
    };

    // The numbers tie the fields to the table by position alone. A text inserted at 4 would make
    // TouchBegan carry the new text and TouchEnded carry "TouchBegan", so every later number has
    // to move with it.
    static constexpr std::string_view GamePaused = byIndex[0];
    // PauseResumeGame gives its object back on this one; GameUnpaused, at 23, is a different text
    // and does not release it.
    static constexpr std::string_view GameResumed = byIndex[1];
    static constexpr std::string_view HatchActivated = byIndex[2];
    static constexpr std::string_view LevelRestarted = byIndex[3];
    static constexpr std::string_view TouchBegan = byIndex[4];
    static constexpr std::string_view TouchEnded = byIndex[5];
    static constexpr std::string_view ShieldCollected = byIndex[6];
    static constexpr std::string_view ShieldExpired = byIndex[7];
    static constexpr std::string_view HeroDied = byIndex[8];
    static constexpr std::string_view HeroTouched = byIndex[9];
    static constexpr std::string_view HeroReleased = byIndex[10];
    static constexpr std::string_view SpeedBoostCollected = byIndex[11];
    static constexpr std::string_view WallPassCollected = byIndex[12];
    static constexpr std::string_view CloudEntered = byIndex[13];
    static constexpr std::string_view StarCollected = byIndex[14];
    static constexpr std::string_view NewBestCollected = byIndex[15];
    static constexpr std::string_view NewFewestDeaths = byIndex[16];
    // The sender must be a Level: LevelManager logs anything else and stores no unlock.
    // PauseResumeGame also takes this as a pause.
    static constexpr std::string_view LevelCompleted = byIndex[17];
    static constexpr std::string_view StartTipShown = byIndex[18];
    static constexpr std::string_view SwitchPressed = byIndex[19];
    static constexpr std::string_view PlayStarted = byIndex[20];
    static constexpr std::string_view LevelQuit = byIndex[21];
    static constexpr std::string_view LevelSelected = byIndex[22];
    static constexpr std::string_view GameUnpaused = byIndex[23];
    static constexpr std::string_view HeroTeleported = byIndex[24];
    static constexpr std::string_view AudioSilenced = byIndex[25];
    static constexpr std::string_view AudioRestored = byIndex[26];
    static constexpr std::string_view TipShown = byIndex[27];
    static constexpr std::string_view LanguageChanged = byIndex[28];
    // Not the same as LevelCompleted: the scene manager answers this one by clearing
    // levelInProgress, and it needs no Level as sender.
    static constexpr std::string_view LevelFinished = byIndex[29];
    static constexpr std::string_view Deaths20InLevel = byIndex[30];
    static constexpr std::string_view Deaths50InLevel = byIndex[31];
    // Sent on each death once the total has reached 5000, not only on the first, so a listener
    // must bear repeats.
    static constexpr std::string_view TotalDeaths5000 = byIndex[32];
    static constexpr std::string_view AllStarsCollected = byIndex[33];
    static constexpr std::string_view LevelWithoutDeath = byIndex[34];
    // Sent each time level 20 is completed, replays included; the same holds for level 40 and the
    // last level.
    static constexpr std::string_view Level20Completed = byIndex[35];
    static constexpr std::string_view Level40Completed = byIndex[36];
    static constexpr std::string_view LastLevelCompleted = byIndex[37];
    // A count of levels, not a level number: sent when the 30th level becomes perfect.
    static constexpr std::string_view PerfectLevels30 = byIndex[38];
    static constexpr std::string_view PerfectLevels60 = byIndex[39];
    static constexpr std::string_view AllStarsLevels30 = byIndex[40];
    static constexpr std::string_view AllStarsLevels60 = byIndex[41];
    static constexpr std::string_view NoDeathLevels30 = byIndex[42];
    static constexpr std::string_view KillerType0Deaths30 = byIndex[43];
    // Type 2 comes before type 1 in the table, so 44 and 45 do not follow the type numbers.
    static constexpr std::string_view KillerType2Deaths30 = byIndex[44];
    static constexpr std::string_view KillerType1Deaths30 = byIndex[45];
    static constexpr std::string_view OutOfViewDeaths30 = byIndex[46];
    static constexpr std::string_view SocialSignedIn = byIndex[47];
    static constexpr std::string_view ReplayShared = byIndex[48];
    // The star and death counters are already 0 when this is sent.
    static constexpr std::string_view LevelStatsReset = byIndex[49];
    static constexpr std::string_view MapMoved = byIndex[50];
    static constexpr std::string_view MapPathAnimationStarted = byIndex[51];
    static constexpr std::string_view MapPathAnimationFinished = byIndex[52];
    static constexpr std::string_view MapPathPointMoved = byIndex[53];
    static constexpr std::string_view Pinch = byIndex[54];
    static constexpr std::string_view SingleTouch = byIndex[55];
    static constexpr std::string_view MultiTouch = byIndex[56];
};

}  // namespace game
