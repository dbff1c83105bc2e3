#pragma once
// The interface languages. A value outside English..Korean can arrive (a menu button's number, a stored
// number); it is kept as it is but behaves as English in every lookup.
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class Language : int {
    English = 0,
    French = 1,
    Italian = 2,
    Dutch = 3,
    Spanish = 4,
    Polish = 5,
    Portuguese = 6,
    Russian = 7,
    Chinese = 8,
    Japanese = 9,
    Korean = 10,
};

inline constexpr int LanguageCount = 11;

// The value when it is one of the eleven languages, else English: the only safe index into a language table.
inline int LanguageIndex(Language language) {
    int value = static_cast<int>(language);
    return value >= 0 && value < LanguageCount ? value : 0;
}

// The member name, or the decimal number of a value that has no member.
std::string LanguageName(Language language);
// An exact-case member name or a decimal number (optional minus sign, digits, nothing around them).
std::optional<Language> ParseLanguage(std::string_view text);

}  // namespace game
