/*
 * Checks the two generated tables, Translations and LevelMapping. A typed fixture runs the same
 * tests on both for what they share: a single instance, rows found by id or by name, and columns
 * found by index or by name. A row that is not found gives null and one logged error, while a
 * missing column gives empty text and logs nothing. Separate tests then check the contents of each
 * table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

#include "engine/core/debug.hpp"
#include "game/front_end/level_mapping.hpp"
#include "game/front_end/translations.hpp"

using engine::LogCapture;
using engine::LogType;
using namespace game::Google2u;

// What both generated tables share: one instance, lookups by id and by name, column access.
template <class Table>
class GeneratedTableShape : public ::testing::Test {
protected:
    using Id = typename Table::rowIds;

    // Many tests provoke errors on purpose. Printing is off for them while LogCapture still
    // records, and TearDown has to turn it on again because the switch is shared by the whole
    // process.
    void SetUp() override { engine::Debug::SetStderrEnabled(false); }
    void TearDown() override { engine::Debug::SetStderrEnabled(true); }

    static int RowCount() { return static_cast<int>(Table::Instance().rowNames.size()); }

    // Expects exactly one error. With nothing logged it returns empty text, so that back() is not
    // called on an empty list and the caller's comparison fails in the ordinary way.
    static std::string ErrorOf(const LogCapture& log) {
        EXPECT_EQ(log.Count(LogType::Error), 1);
        return log.entries().empty() ? std::string() : log.entries().back().message;
    }

    static std::string Recased(std::string_view name, int (*change)(int)) {
        std::string text(name);
        // The character functions are undefined for negative values other than EOF, so each char
        // passes through unsigned char first.
        std::transform(text.begin(), text.end(), text.begin(), [change](unsigned char c) { return char(change(c)); });
        return text;
    }

    // The base class depends on the template parameter, so the typed tests have to write
    // this->table to reach it.
    const Table& table = Table::Instance();
};

using GeneratedTables = ::testing::Types<Translations, LevelMapping>;
TYPED_TEST_SUITE(GeneratedTableShape, GeneratedTables);

// Row k, name k and id k must belong together. Addresses are compared, so a lookup has to return
// the row inside the table and not an equal copy.
TYPED_TEST(GeneratedTableShape, OneInstanceWithARowPerName) {
    EXPECT_EQ(&TypeParam::Instance(), &TypeParam::Instance());
    ASSERT_EQ(this->table.Rows.size(), this->table.rowNames.size());
    for (std::size_t k = 0; k < this->table.Rows.size(); ++k) {
        EXPECT_EQ(this->table.GetRow(static_cast<typename TestFixture::Id>(k)), &this->table.Rows[k]);
        EXPECT_EQ(this->table.GetRow(this->table.rowNames[k]), &this->table.Rows[k]) << this->table.rowNames[k];
    }
}

TYPED_TEST(GeneratedTableShape, IdOutsideTheRowsLogsAndGivesNothing) {
    const int n = TestFixture::RowCount();
    {
        // The first and last valid ids log nothing. The block ends this capture before the loop
        // below opens its own.
        LogCapture log;
        EXPECT_EQ(this->table.GetRow(static_cast<typename TestFixture::Id>(n - 1)), &this->table.Rows.back());
        EXPECT_EQ(this->table.GetRow(static_cast<typename TestFixture::Id>(0)), &this->table.Rows.front());
        EXPECT_TRUE(log.entries().empty());
    }
    // The id just past the end, its neighbour, -1 and both ends of int. For 36 rows, id 36 must
    // give an error ending in "the table has 36 rows, ids 0 to 35".
    for (int id : {n, n + 1, -1, INT_MIN, INT_MAX}) {
        for (bool generic : {false, true}) {
            LogCapture log;
            auto rowId = static_cast<typename TestFixture::Id>(id);
            EXPECT_EQ(generic ? this->table.GetGenRow(rowId) : this->table.GetRow(rowId), nullptr) << id;
            EXPECT_EQ(TestFixture::ErrorOf(log), std::to_string(id) + std::string(RowIdErrorText) + "the table has " +
                                                    std::to_string(n) + " rows, ids 0 to " + std::to_string(n - 1));
        }
    }
}

TYPED_TEST(GeneratedTableShape, NameIsAnExactRowNameOrAPlainDecimal) {
    const int n = TestFixture::RowCount();
    // Index 3 is used so that this name and the text 3 lead to the same row. The name needs both
    // upper and lower case letters, or one of the recased forms below would equal it and be found.
    const std::string third(this->table.rowNames[3]);
    struct Case {
        std::string text;
        int row;  // -1: no row
    };
    // Digits alone count as a row id, leading zeros included, while a sign, space, point, prefix
    // or trailing letter rules the text out. 99 lies beyond both tables, which have 36 and 60
    // rows, and the long number does not fit an int. The entry with a zero byte gives its length,
    // since otherwise it would shrink to a plain 3 and be found.
    const Case cases[] = {
        {third, 3},
        {"3", 3},
        {"03", 3},
        {std::to_string(n - 1), n - 1},
        {"0", 0},
        {TestFixture::Recased(third, ::tolower), -1},
        {TestFixture::Recased(third, ::toupper), -1},
        {third + " ", -1},
        {" " + third, -1},
        {std::to_string(n), -1},
        {"99", -1},
        {"99999999999999999999999", -1},
        {"-1", -1},
        {"+3", -1},
        {" 3", -1},
        {"3 ", -1},
        {"3.0", -1},
        {"0x3", -1},
        {"3abc", -1},
        {"#!?", -1},
        {std::string("3\0", 2), -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        // GetGenRow must behave exactly as GetRow does, in its result and in its message.
        for (bool generic : {false, true}) {
            LogCapture log;
            auto row = generic ? this->table.GetGenRow(c.text) : this->table.GetRow(c.text);
            if (c.row < 0) {
                EXPECT_EQ(row, nullptr) << '"' << c.text << '"';
                EXPECT_EQ(TestFixture::ErrorOf(log), c.text + std::string(RowNameErrorText));
            } else {
                EXPECT_EQ(row, &this->table.Rows[c.row]) << '"' << c.text << '"';
                EXPECT_TRUE(log.entries().empty());
            }
        }
    }
}

TYPED_TEST(GeneratedTableShape, NoNameLogsTheErrorTextAlone) {
    LogCapture log;
    // A default view has no data at all, unlike the empty string among the cases above; the
    // message then has nothing in front of it.
    EXPECT_EQ(this->table.GetRow(std::string_view()), nullptr);
    EXPECT_EQ(TestFixture::ErrorOf(log), RowNameErrorText);
}

TYPED_TEST(GeneratedTableShape, ColumnsOutsideTheRowGiveEmptyTextSilently) {
    LogCapture log;
    for (const auto& row : this->table.Rows) {
        const int length = row.Length();
        EXPECT_EQ(length, static_cast<int>(row.columns.size()));
        // Index length is the first one past the row; the extremes would show an index check that
        // overflows.
        for (int index : {length, length + 1, -1, INT_MIN, INT_MAX}) {
            EXPECT_EQ(row.GetStringData(index), "") << index;
            EXPECT_EQ(row[index], "") << index;
        }
        for (int index = 0; index < length; ++index) {
            const auto& column = row.columns[index];
            EXPECT_EQ(row[index], row.GetStringData(index));
            EXPECT_EQ(row.GetStringData(column.name), row.GetStringData(index)) << column.name;
            // Column names match exactly: another case, a trailing space or the column's label
            // finds nothing.
            EXPECT_EQ(row.GetStringData(TestFixture::Recased(column.name, ::toupper)), "");
            EXPECT_EQ(row.GetStringData(std::string(column.name) + " "), "");
            EXPECT_EQ(row.GetStringData(column.label), "");
        }
        EXPECT_EQ(row.GetStringData(std::string_view()), "");
        EXPECT_EQ(row.GetStringData("no such column"), "");
    }
    EXPECT_TRUE(log.entries().empty());
}

// Every translation row the game shows must read well in each of the eight languages.
class TranslationsTable : public ::testing::Test {
protected:
    const Translations& table = Translations::Instance();
};

// Ties three things together for each row: the order of the columns, the text by index and the
// named field. A column swapped in only one of them would fail.
TEST_F(TranslationsTable, ThirtySixRowsOfEightTextColumns) {
    ASSERT_EQ(table.Rows.size(), 36u);
    const std::string_view columnNames[] = {"english", "french",  "italian",    "dutch",
                                            "spanish", "polish", "portuguese", "russian"};
    for (const auto& row : table.Rows) {
        ASSERT_EQ(row.Length(), 8);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(row.columns[k].name, columnNames[k]);
            EXPECT_FALSE(row[k].empty()) << row.english << " in " << columnNames[k];
        }
        const std::string_view fields[] = {row.english, row.french,  row.italian,    row.dutch,
                                           row.spanish, row.polish, row.portuguese, row.russian};
        for (int k = 0; k < 8; ++k) EXPECT_EQ(row[k], fields[k]) << "column " << k;
    }
}

TEST_F(TranslationsTable, EveryLanguageIsActuallyTranslated) {
    // Starts at 1 because column 0 is English itself. At least 27 of the 36 rows must differ,
    // which leaves room for 9 words that are the same in both languages, such as Level in Dutch.
    for (int k = 1; k < 8; ++k) {
        int differing = 0;
        for (const auto& row : table.Rows) differing += row[k] != row.english;
        EXPECT_GE(differing, 27) << table.Rows[0].columns[k].name << " mostly repeats English";
    }
}

TEST_F(TranslationsTable, RowNineteenIsTheWordBeforeALevelNumber) {
    // Ids count from 0, so 19 is the twentieth row; a row inserted before it would shift the
    // number.
    EXPECT_EQ(static_cast<int>(Translations::rowIds::Level), 19);
    EXPECT_EQ(table.rowNames[19], "Level");
    const TranslationsRow* level = table.GetRow(Translations::rowIds::Level);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->english, "Level");
    EXPECT_EQ(level->GetStringData("russian"), "Уровень");
    EXPECT_EQ(level->GetStringData("Russian"), "");
    // Each column is written as name, colon, text and semicolon, and the last one keeps its
    // semicolon and space too.
    EXPECT_EQ(level->ToString(),
              "english: Level; french: Niveau; italian: Livello; dutch: Level; spanish: Nivel; polish: Poziom; "
              "portuguese: Nível; russian: Уровень; ");
}

TEST(LevelMappingTable, SixtyRowsOfTwoColumnsAllDifferent) {
    const LevelMapping& table = LevelMapping::Instance();
    ASSERT_EQ(table.Rows.size(), 60u);
    // Collects 180 texts: 60 row names and two columns for each of the 60 rows. Sorting puts equal
    // texts side by side, so adjacent_find reports any repeat, whether within a column, across
    // columns or against a row name.
    std::vector<std::string_view> texts(table.rowNames.begin(), table.rowNames.end());
    for (const auto& row : table.Rows) {
        ASSERT_EQ(row.Length(), 2);
        EXPECT_EQ(row[0], row.column0);
        EXPECT_EQ(row[1], row.column1);
        EXPECT_FALSE(row.column0.empty());
        EXPECT_FALSE(row.column1.empty());
        texts.push_back(row.column0);
        texts.push_back(row.column1);
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end()) << "a text is used twice";
    const auto& columns = LevelMappingRow::columns;
    EXPECT_EQ(columns[0].name, "column0");
    EXPECT_EQ(columns[1].name, "column1");
    // Names and labels must be four different texts; a label equal to a column name would make the
    // lookup by label in the shared tests find a column.
    std::string_view labels[] = {columns[0].name, columns[1].name, columns[0].label, columns[1].label};
    std::sort(std::begin(labels), std::end(labels));
    EXPECT_EQ(std::adjacent_find(std::begin(labels), std::end(labels)), std::end(labels));
    EXPECT_EQ(table.Rows.back().ToString(), "column0: Summit 10; column1: 6-10; ");
}
