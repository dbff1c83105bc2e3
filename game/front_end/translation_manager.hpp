#pragma once
// Holds the interface language of the whole game and answers which text, font and sprite to show for it.
// Lives on the persistent hub object; chooses the language when it starts (the stored choice, else the
// system language) and broadcasts every change.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/script.hpp"
#include "game/front_end/language.hpp"
#include "game/front_end/translation_sprite.hpp"
#include "game/front_end/translations.hpp"

namespace game {

class TranslationManager : public engine::Script {
public:
    using Language = game::Language;

    static constexpr std::string_view LanguageKey = "Language";
    static constexpr std::string_view SpriteIdNotFoundText = "No localised sprite has the id ";
    static constexpr std::string_view MissingSpriteText = "The localised sprite is missing for the language ";
    // Font paths in the data folder. DejaVu Sans covers the Latin and Cyrillic texts; the Chinese, Japanese
    // and Korean interfaces show the English texts, so it serves them too until they get fonts of their own.
    static constexpr std::string_view DejaVuSans = "fonts/DejaVuSans.ttf";

    std::vector<TranslationSprite> sprites;  // searched in list order
    std::string defaultFont{DejaVuSans};
    std::string russianFont{DejaVuSans};
    std::string chineseFont{DejaVuSans};
    std::string japaneseFont{DejaVuSans};
    std::string koreanFont{DejaVuSans};

    // English until the start-up choice; survives scene loads.
    static inline Language currentLanguage = Language::English;

    void Fields(engine::FieldVisitor& f);

    void Start() override;
    // Makes the language current, broadcasts LanguageChanged, then stores and saves it.
    void SetLanguage(Language language);

    // The row's text in the current language's column; the empty text when the id names no row.
    static std::string GetText(Google2u::Translations::rowIds id);
    // The current language's font path, returned as set (possibly empty).
    const std::string& GetFont() const;
    // The current language's sprite of the first entry with that id; the empty path, after logging, when
    // there is no such entry or it has no sprite for the language.
    std::string GetSprite(Google2u::Translations::rowIds id) const;

    static Language LanguageFor(engine::SystemLanguage systemLanguage);
};

}  // namespace game
