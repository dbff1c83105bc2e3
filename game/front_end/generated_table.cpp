/*
 * Turns a row id or a row name into a position within a generated table and logs whatever matches
 * no row. The table templates build on both functions and turn a refusal into a null row.
 */
#include "game/front_end/generated_table.hpp"

#include <algorithm>
#include <charconv>

#include "engine/core/debug.hpp"

namespace game::Google2u {

namespace {

// Only the digits 0-9 and nothing around them: signs, spaces and other number forms name no row.
std::optional<std::size_t> ParsePlainDecimal(std::string_view text) {
    std::size_t value = 0;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, value);
    // from_chars stops at the first character it cannot use, so "12a" yields 12 with end short of
    // last and is refused here. Empty text or a number too large for size_t sets the error.
    if (error != std::errc{} || end != last) return std::nullopt;
    return value;
}

}  // namespace

bool CheckRowId(int id, std::size_t rowCount) {
    if (id >= 0 && static_cast<std::size_t>(id) < rowCount) return true;
    engine::Debug::LogError(std::to_string(id) + std::string(RowIdErrorText) + "the table has " +
                            std::to_string(rowCount) + " rows, ids 0 to " + std::to_string(rowCount - 1));
    return false;
}

std::optional<std::size_t> FindRowByName(std::span<const std::string_view> rowNames, std::string_view name) {
    auto named = std::find(rowNames.begin(), rowNames.end(), name);
    // An exact name wins over a number, so a row named "7" is found wherever it stands. In a table
    // of three rows without such names, "2" gives index 2, while "3" parses but fails the range
    // check.
    std::optional<std::size_t> index = named != rowNames.end()
                                           ? std::optional<std::size_t>(named - rowNames.begin())
                                           : ParsePlainDecimal(name);
    if (index && *index < rowNames.size()) return index;
    engine::Debug::LogError(std::string(name) + std::string(RowNameErrorText));
    return std::nullopt;
}

}  // namespace game::Google2u
