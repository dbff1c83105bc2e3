#pragma once
// Which levels may be played. Each unlock is stored in the preferences store under the level's scene name
// followed by UnlockKeySuffix, and read back when the manager starts.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/script.hpp"
#include "game/core/level.hpp"

namespace game {

class LevelManager : public engine::Script {
public:
    static constexpr int maxLevel = 60;
    static constexpr std::string_view UnlockKeySuffix = "_unlocked";
    static constexpr std::string_view UnlockedValue = "unlocked";

    // Jezeli Level 1 to scena nr 3, wtedy Offset = 2: level levelOffset + 1 is always unlocked.
    int levelOffset = 1;
    // Indexed by level number; empty until the manager starts.
    std::array<std::unique_ptr<Level>, maxLevel + 1> levels;

    // False for numbers outside 0 to maxLevel.
    bool IsUnlocked(int id) const;
    // Puts a copy of the record into the table, stores the unlock and saves the store. A number outside
    // 0 to maxLevel is logged and nothing is stored.
    void SaveLevel(const Level& level);
    // The preferences key of level n.
    static std::string UnlockKey(int id);

    void Start() override;
    void OnLevelCompleted(engine::Component* sender);

    void Fields(engine::FieldVisitor& f);

private:
    void Load();
    static bool InRange(int id) { return id >= 0 && id <= maxLevel; }
};

}  // namespace game
