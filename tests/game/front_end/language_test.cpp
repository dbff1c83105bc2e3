/*
 * Pins how language values turn into text and back: values 0 to 10 have names, and other values
 * are written as decimal numbers. A value goes through LanguageName and then ParseLanguage and
 * must come back unchanged, while LanguageIndex maps it to a table row.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/front_end/language.hpp"

using game::Language;
using game::LanguageIndex;
using game::LanguageName;
using game::ParseLanguage;

TEST(LanguageTest, NamesAndNumbersReadBackAsTheSameValue) {
    const std::pair<int, const char*> cases[] = {
        {0, "English"},  {1, "French"},  {2, "Italian"},   {3, "Dutch"},      {4, "Spanish"},
        {5, "Polish"},   {6, "Portuguese"}, {7, "Russian"}, {8, "Chinese"},   {9, "Japanese"},
        {10, "Korean"},  {11, "11"},     {12, "12"},       {-1, "-1"},        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (auto [value, name] : cases) {
        auto language = static_cast<Language>(value);
        EXPECT_EQ(LanguageName(language), name);
        EXPECT_EQ(ParseLanguage(name), language) << name;
    }
}

TEST(LanguageTest, ParseAcceptsOnlyExactNamesAndWholeNumbers) {
    EXPECT_EQ(ParseLanguage("7"), Language::Russian);
    EXPECT_EQ(ParseLanguage("10"), Language::Korean);
    // The two ten-digit numbers lie one past each end of the int range, so they must be refused
    // rather than wrapped.
    for (const char* text : {"", "english", "ENGLISH", " English", "English ", "Klingon", "+3", " 3", "3 ", "3.0",
                             "0x3", "3a", "2147483648", "-2147483649", "--1"})
        EXPECT_FALSE(ParseLanguage(text).has_value()) << '"' << text << '"';
}

TEST(LanguageTest, OnlyTheElevenLanguagesIndexTablesOthersCountAsEnglish) {
    for (int value = 0; value <= 10; ++value) EXPECT_EQ(LanguageIndex(static_cast<Language>(value)), value);
    // Values that print and parse well, such as 11, still fall back to row 0.
    for (int value : {11, 12, -1, INT_MIN, INT_MAX}) EXPECT_EQ(LanguageIndex(static_cast<Language>(value)), 0) << value;
}
