#pragma once
// A level tip: a trigger area whose text the heads-up display shows the first time ever the hero enters a tip
// of its id. Ids are shared across levels.
#include <string>
#include <string_view>

#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class Tip : public engine::Script {
public:
    // Followed by the decimal tip id: 1 once a tip of that id was shown, 0 or absent before.
    static constexpr std::string_view TipShownKeyPrefix = "tip_shown_";

    int tipId = 1;
    std::string text;        // shown as it is, not translated
    bool resetSeen = false;  // the tip's entry is cleared whenever its scene loads, so it shows again

    // The scene loading: a requested reset runs here.
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    bool WasShown() const;
    void ResetIfRequested();

    void Fields(engine::FieldVisitor& f);

private:
    std::string Key() const { return std::string(TipShownKeyPrefix) + std::to_string(tipId); }
};

}  // namespace game
