/*
 * Shows the state of one level on its map button and draws the path leading to it. Start looks up
 * the parts and subscribes to the map's movement, after which each notification compares the zoom
 * with a threshold and swaps the plain number for the details or back. SetState stores the values
 * that the details are later filled from and sets the lock and terrain. The path code takes the
 * level from the number label's text, so that label has to be written before a path is revealed,
 * stopped or recorded.
 */
#include "game/front_end/level_button_logic.hpp"

#include <charconv>
#include <utility>

#include "engine/core/color.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/kits/path_terrain.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/text.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/front_end/map_controller.hpp"
#include "game/front_end/map_path_renderer.hpp"

namespace game {

// Ahead of the main menu, whose start hands every button its state.
AMBRIX_COMPONENT(LevelButtonLogic, -1);

namespace {

// A decimal integer with an optional sign, blanks around it allowed.
std::optional<int> ParseInt(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    // from_chars accepts a minus sign but no plus, so a leading plus is dropped first: " +7 "
    // gives 7. A lone "+" leaves empty text, which fails below.
    if (text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string LevelButtonLogic::PathRevealedKey(int level) {
    return std::string(PathRevealedKeyPrefix) + std::to_string(level);
}

void LevelButtonLogic::Start() {
    // A child that does not exist becomes null instead of ending the search, so PartsFound can
    // name everything missing in one message.
    auto child = [this](std::string_view name) -> engine::GameObject* {
        engine::Transform* found = transform()->Find(name);
        return found ? found->gameObject() : nullptr;
    };
    numberLabel = child(LevelNumberChildName);
    star1 = child(StarChildNames[0]);
    star2 = child(StarChildNames[1]);
    star3 = child(StarChildNames[2]);
    engine::GameObject* deathsObject = child(DeathsChildName);
    deathsLabel = deathsObject ? deathsObject->GetComponent<engine::Text>() : nullptr;
    perfectBadge = child(PerfectBadgeChildName);
    lockIcon = child(LockChildName);
    captionLabel = child(LevelCaptionChildName);
    engine::Transform* node = transform()->parent();
    terrain = node ? node->GetComponent<engine::Ferr2DT_PathTerrain>() : nullptr;
    if (!PartsFound()) return;

    // Brings the children into line with detailsShown being false, whatever their active state was
    // before, because OnMapMoved acts only on a change.
    HideDetails();
    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!hub) {
        engine::Debug::LogError("No hub object: the level button will not follow the zoom, " + ToString());
        return;
    }
    hub->AddListener(NotificationsKeyProvider::MapMoved,
                     NotificationManager::NotificationAction::Of(this, &LevelButtonLogic::OnMapMoved));
}

void LevelButtonLogic::OnMapMoved(engine::Component* sender) {
    auto* map = dynamic_cast<MapController*>(sender);
    if (!map) {
        engine::Debug::LogError("MapMoved came from no map controller; the level button ignores it: " + ToString());
        return;
    }
    // The flag limits the work to crossings of the threshold, however often the map moves. With
    // 0.5, a progress of 0.5 already shows the details and 0.49 hides them.
    if (map->GetZoomProgress() >= detailsThreshold) {
        if (!detailsShown) ShowDetails();
    } else if (detailsShown) {
        HideDetails();
    }
}

void LevelButtonLogic::HideDetails() {
    // Set ahead of the parts check so that the flag follows the zoom even when nothing can be
    // switched. The lock icon is left alone here, as it depends on SetState and not on the zoom.
    detailsShown = false;
    if (!PartsFound()) return;
    for (engine::GameObject* star : {star1.Get(), star2.Get(), star3.Get()}) star->SetActive(false);
    deathsLabel->gameObject()->SetActive(false);
    perfectBadge->SetActive(false);
    captionLabel->SetActive(false);
    numberLabel->SetActive(true);
}

void LevelButtonLogic::ShowDetails() {
    detailsShown = true;
    // A locked level keeps its number label at every zoom. The flag above is set all the same, so
    // later moves beyond the threshold do not come back here.
    if (!unlocked || !PartsFound()) return;
    numberLabel->SetActive(false);
    captionLabel->SetActive(true);
    star1->SetActive(stars >= 1);
    star2->SetActive(stars >= 2);
    star3->SetActive(stars >= 3);
    // Three stars with 0 deaths show the badge instead of a count. Two stars with 0 deaths show
    // "0", and -1 deaths shows neither.
    const bool showDeaths = deaths >= 0 && !Perfect();
    if (showDeaths) deathsLabel->text = std::to_string(deaths);
    deathsLabel->gameObject()->SetActive(showDeaths);
    perfectBadge->SetActive(Perfect());
}

// The values are stored before the parts check, so they are kept even if nothing can be displayed.
// Star and death children are not touched here; ShowDetails reads the stored values when it next
// runs.
void LevelButtonLogic::SetState(bool unlockedState, int starCount, int deathCount, bool pathFlag) {
    unlocked = unlockedState;
    stars = starCount;
    deaths = deathCount;
    pathRevealed = pathFlag;
    if (!PartsFound()) return;
    if (!unlocked) {
        lockIcon->SetActive(true);
        numberLabel->SetActive(true);
        PaintTerrainBlack();
        return;
    }
    lockIcon->SetActive(false);
    // A perfect level keeps the colour its terrain already has.
    if (!Perfect()) PaintTerrainBlack();
    // Only a path recorded earlier is drawn from here, hence without animation. A first reveal
    // needs its own call to RevealPath.
    if (pathRevealed) RevealPath();
}

void LevelButtonLogic::RevealPath() {
    if (!unlocked || pathShown) return;
    engine::GameObject* pathObject = FindPathObject();
    if (!pathObject) return;
    path = pathObject->GetComponent<MapPathRenderer>();
    // Checked before the flag is stored, so a path that cannot be drawn is not recorded as revealed.
    if (!path) {
        engine::Debug::LogError("The path object has no MapPathRenderer to draw: " + pathObject->ToString());
        return;
    }
    // Copied because pathRevealed is overwritten before the drawing. A first reveal has false
    // here, stores the flag and calls Draw(true); a later one skips the store and calls
    // Draw(false).
    const bool revealedBefore = pathRevealed;
    if (!revealedBefore) MarkPathRevealed();
    // Set before drawing: a listener of the drawing's notifications that reveals again finds it drawn.
    pathRevealed = true;
    pathShown = true;
    path->Draw(!revealedBefore);
}

void LevelButtonLogic::StopPath() {
    // Cleared even when no path object exists, so the next RevealPath may draw again. pathRevealed
    // stays set, which makes that drawing appear without animation.
    pathShown = false;
    engine::GameObject* pathObject = FindPathObject();
    if (!pathObject) return;
    path = pathObject->GetComponent<MapPathRenderer>();
    if (path) path->StopEmitting();
}

void LevelButtonLogic::MarkPathRevealed() {
    std::optional<int> level = LevelNumber();
    if (!level) return;
    const std::string key = PathRevealedKey(*level);
    // The presence of the key counts, not its value, and an existing key spares both the write and
    // the Save.
    if (engine::PlayerPrefs::HasKey(key)) return;
    engine::PlayerPrefs::SetInt(key, 1);
    engine::PlayerPrefs::Save();
}

int LevelButtonLogic::GetLevelNumber() const { return LevelNumber().value_or(0); }

// Parses the label text anew on each call, since the button keeps no level number of its own. An
// empty result lets callers tell an unreadable label from a real level 0, which GetLevelNumber
// cannot.
std::optional<int> LevelButtonLogic::LevelNumber() const {
    engine::Text* label = numberLabel ? numberLabel->GetComponent<engine::Text>() : nullptr;
    if (!label) {
        engine::Debug::LogError("The level button has no number label to read its level from: " + ToString());
        return std::nullopt;
    }
    std::optional<int> level = ParseInt(label->text);
    if (!level) engine::Debug::LogError("The number label \"" + label->text + "\" holds no level number: " + ToString());
    return level;
}

// Runs before the parts are dereferenced, and tests them anew on each call. Without the second
// star and the lock, the message lists "Star2, Lock".
bool LevelButtonLogic::PartsFound() const {
    const std::pair<std::string_view, bool> parts[] = {
        {LevelNumberChildName, bool(numberLabel)},  {StarChildNames[0], bool(star1)},
        {StarChildNames[1], bool(star2)},           {StarChildNames[2], bool(star3)},
        {DeathsChildName, bool(deathsLabel)},       {PerfectBadgeChildName, bool(perfectBadge)},
        {LockChildName, bool(lockIcon)},            {LevelCaptionChildName, bool(captionLabel)},
        {"the level node's path terrain", bool(terrain)},
    };
    std::string missing;
    for (auto [name, found] : parts)
        if (!found) missing += (missing.empty() ? "" : ", ") + std::string(name);
    if (missing.empty()) return true;
    engine::Debug::LogError("The level button lacks " + missing + ": " + ToString());
    return false;
}

// Callers must have passed PartsFound, as terrain is used unchecked. The colour is assigned before
// Build so that the build can use it.
void LevelButtonLogic::PaintTerrainBlack() {
    terrain->vertexColor = engine::Color::black;
    terrain->Build(false);
}

engine::GameObject* LevelButtonLogic::FindPathObject() const {
    std::optional<int> level = LevelNumber();
    if (!level) return nullptr;
    // Climbs from the button to its level node and on to the map root, where the paths are
    // children: level 7 looks for "MapPath7". A missing root is logged, whereas a level without a
    // path object quietly gives null.
    engine::Transform* node = transform()->parent();
    engine::Transform* root = node ? node->parent() : nullptr;
    if (!root) {
        engine::Debug::LogError("The level button has no map root above its level node: " + ToString());
        return nullptr;
    }
    engine::Transform* found = root->Find(std::string(MapPathNamePrefix) + std::to_string(*level));
    return found ? found->gameObject() : nullptr;
}

void LevelButtonLogic::Fields(engine::FieldVisitor& f) {
    f("detailsThreshold", detailsThreshold);
    f("path", path);
    f("star1", star1);
    f("star2", star2);
    f("star3", star3);
    f("deathsLabel", deathsLabel);
    f("perfectBadge", perfectBadge);
    f("lockIcon", lockIcon);
    f("numberLabel", numberLabel);
    f("captionLabel", captionLabel);
    f("stars", stars);
    f("deaths", deaths);
    f("unlocked", unlocked);
    f("detailsShown", detailsShown);
    f("terrain", terrain);
    f("pathRevealed", pathRevealed);
    f("pathShown", pathShown);
}

void LevelButtonLogic::Methods(engine::MethodTable<LevelButtonLogic>& m) {
    m("OnMapMoved", &LevelButtonLogic::OnMapMoved);
    m("RevealPath", &LevelButtonLogic::RevealPath);
    m("StopPath", &LevelButtonLogic::StopPath);
    m("MarkPathRevealed", &LevelButtonLogic::MarkPathRevealed);
    m("ShowDetails", &LevelButtonLogic::ShowDetails);
    m("HideDetails", &LevelButtonLogic::HideDetails);
}

}  // namespace game
