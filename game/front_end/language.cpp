/*
 * Converts a language to text and back through one shared name table. A value without a name is
 * written as its number, so it survives the round trip: 42 becomes "42" and is read as 42 again.
 */
#include "game/front_end/language.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace game {

namespace {

// The order must match the enumerator values, since positions are cast to Language and back:
// "Dutch" at position 3 is Language::Dutch.
constexpr std::array<std::string_view, LanguageCount> kNames = {
    "English", "French", "Italian", "Dutch", "Spanish", "Polish", "Portuguese", "Russian", "Chinese", "Japanese", "Korean",
};

}  // namespace

std::string LanguageName(Language language) {
    int value = static_cast<int>(language);
    return value >= 0 && value < LanguageCount ? std::string(kNames[value]) : std::to_string(value);
}

std::optional<Language> ParseLanguage(std::string_view text) {
    auto named = std::find(kNames.begin(), kNames.end(), text);
    if (named != kNames.end()) return static_cast<Language>(named - kNames.begin());
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, value);
    if (error != std::errc{} || end != last) return std::nullopt;
    // No range check here: a number without a member passes through, and LanguageIndex maps it to
    // English at lookup.
    return static_cast<Language>(value);
}

}  // namespace game
