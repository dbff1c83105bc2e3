#pragma once
// The state of one level on the level map, on the button child of its level node: a lock on a locked level;
// on an unlocked one, once the map is zoomed in far enough, the best star count and the fewest deaths or the
// badge of a perfect level. It tints the node's path terrain black unless the level is perfect and draws the
// dotted path that leads to the level, animated the first time in the life of the installation.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
class Ferr2DT_PathTerrain;
class Text;
}  // namespace engine

namespace game {

class MapPathRenderer;

class LevelButtonLogic : public engine::Script {
public:
    // Children of the button child. The main menu writes the number and the caption labels.
    static constexpr std::string_view LevelNumberChildName = "Number";
    static constexpr std::string_view LevelCaptionChildName = "Caption";
    static constexpr std::array<std::string_view, 3> StarChildNames = {"Star1", "Star2", "Star3"};
    static constexpr std::string_view DeathsChildName = "Deaths";
    static constexpr std::string_view PerfectBadgeChildName = "PerfectBadge";
    static constexpr std::string_view LockChildName = "Lock";
    // A path object of the map root is named this followed by its level number; it holds no digit, so the
    // scene manager's level-number pattern leaves only the number.
    static constexpr std::string_view MapPathNamePrefix = "MapPath";
    // Followed by the level number: an int, 1 once the level's path has been revealed.
    static constexpr std::string_view PathRevealedKeyPrefix = "path_revealed_";

    float detailsThreshold = 0.5f;  // zoom progress, 0 to 1, from which the details show
    engine::Ref<MapPathRenderer> path;  // found when a path is drawn or stopped
    engine::Ref<engine::GameObject> star1;
    engine::Ref<engine::GameObject> star2;
    engine::Ref<engine::GameObject> star3;
    engine::Ref<engine::Text> deathsLabel;
    engine::Ref<engine::GameObject> perfectBadge;
    engine::Ref<engine::GameObject> lockIcon;
    engine::Ref<engine::GameObject> numberLabel;
    engine::Ref<engine::GameObject> captionLabel;
    int stars = -1;   // best star count given by SetState
    int deaths = -1;  // fewest deaths given by SetState; -1 when none is recorded
    bool unlocked = false;
    bool detailsShown = false;
    engine::Ref<engine::Ferr2DT_PathTerrain> terrain;  // on the level node, the parent
    bool pathRevealed = false;  // the stored path flag given by SetState, or the path was drawn since
    bool pathShown = false;     // the path was drawn since the last StopPath

    static std::string PathRevealedKey(int level);

    // Takes the children and the terrain, hides the details and follows MapMoved.
    void Start() override;
    // The sender is the MapController: the details show from detailsThreshold on and hide below it.
    void OnMapMoved(engine::Component* sender);
    void SetState(bool unlocked, int stars, int deaths, bool pathRevealed);
    // Draws the level's path once until the next StopPath: animated unless it was revealed before.
    void RevealPath();
    void StopPath();
    // Stores the path flag of the level unless it is there already; leaves pathRevealed alone.
    void MarkPathRevealed();
    // The integer of the number label's text; 0, logged, when there is none.
    int GetLevelNumber() const;
    void ShowDetails();
    void HideDetails();

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<LevelButtonLogic>& m);

private:
    bool Perfect() const { return stars >= 3 && deaths == 0; }
    std::optional<int> LevelNumber() const;
    // False, logged, when a child or the terrain was not found at start or is gone since.
    bool PartsFound() const;
    void PaintTerrainBlack();
    // The level's path object under the map root, or null when there is none.
    engine::GameObject* FindPathObject() const;
};

}  // namespace game
