/*
 * Maps a language to its sprite field through a table of member pointers and passes the entry's
 * fields to a visitor. The table follows the language values, so French stands second there but
 * sixth among the stored sprites.
 */
#include "game/front_end/translation_sprite.hpp"

#include <array>

namespace game {

namespace {

// Indexed by language value.
constexpr std::array<std::string TranslationSprite::*, LanguageCount> kSpriteOf = {
    &TranslationSprite::englishSprite, &TranslationSprite::frenchSprite,     &TranslationSprite::italianSprite,
    &TranslationSprite::dutchSprite,   &TranslationSprite::spanishSprite,    &TranslationSprite::polishSprite,
    &TranslationSprite::portugueseSprite, &TranslationSprite::russianSprite, &TranslationSprite::chineseSprite,
    &TranslationSprite::japaneseSprite, &TranslationSprite::koreanSprite,
};

}  // namespace

void TranslationSprite::Fields(engine::FieldVisitor& f) {
    // Stored as the row number: the generated row ids carry no name table for the visitor.
    int row = static_cast<int>(id);
    f("id", row);
    // Takes over what a loading visitor put into `row`. The cast checks no range: a number outside
    // the table is kept as it stands.
    id = static_cast<Google2u::Translations::rowIds>(row);
    f("englishSprite", englishSprite);
    f("italianSprite", italianSprite);
    f("dutchSprite", dutchSprite);
    f("spanishSprite", spanishSprite);
    f("polishSprite", polishSprite);
    f("frenchSprite", frenchSprite);
    f("portugueseSprite", portugueseSprite);
    f("russianSprite", russianSprite);
    f("chineseSprite", chineseSprite);
    f("japaneseSprite", japaneseSprite);
    f("koreanSprite", koreanSprite);
}

// The reference points into this entry and lasts no longer than it does.
const std::string& TranslationSprite::GetSprite(Language language) const {
    return this->*kSpriteOf[LanguageIndex(language)];
}

}  // namespace game
