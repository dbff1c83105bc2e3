#pragma once
// One localised picture: a translation-table row id and a sprite per interface language. A sprite is the
// path of its image in the data folder; empty means none.
#include <string>

#include "engine/core/field_visitor.hpp"
#include "game/front_end/language.hpp"
#include "game/front_end/translations.hpp"

namespace game {

struct TranslationSprite {
    Google2u::Translations::rowIds id = Google2u::Translations::rowIds::GameTitle;
    // Field order is that of the scene data; languages map to fields through a table, not by position.
    std::string englishSprite;
    std::string italianSprite;
    std::string dutchSprite;
    std::string spanishSprite;
    std::string polishSprite;
    std::string frenchSprite;
    std::string portugueseSprite;
    std::string russianSprite;
    std::string chineseSprite;
    std::string japaneseSprite;
    std::string koreanSprite;

    void Fields(engine::FieldVisitor& f);

    // A value outside the eleven languages gives the English sprite.
    const std::string& GetSprite(Language language) const;
};

}  // namespace game
