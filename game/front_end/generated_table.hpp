#pragma once
// The shape every generated data table shares. tools/gen_tables.py writes, per table, a row class deriving
// from GeneratedRow (one text field per column plus its `columns` list) and a table class deriving from
// GeneratedTable (its `rowIds` enumeration, its rows written out in the constructor and a holder that
// builds the one instance on first use).
#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game::Google2u {

inline constexpr std::string_view RowIdErrorText = " is not a row id of this table: ";
inline constexpr std::string_view RowNameErrorText = " does not name a row of this table";
inline constexpr std::string_view RowTextEnd = "; ";

// Whether `id` numbers one of `rowCount` rows; logs the failure when it does not.
bool CheckRowId(int id, std::size_t rowCount);
// Index of the row that `name` names, an exact-case row name or a plain decimal, or nothing after logging.
std::optional<std::size_t> FindRowByName(std::span<const std::string_view> rowNames, std::string_view name);

template <class Row>
struct GeneratedColumn {
    std::string_view name;   // key of the by-name column lookup
    std::string_view label;  // written before the cell by ToString
    std::string Row::*cell;
};

// Row is the generated row class; it lists its columns, in column order, in `Row::columns`.
template <class Row>
class GeneratedRow {
public:
    int Length() const { return static_cast<int>(Row::columns.size()); }

    std::string_view operator[](int index) const { return GetStringData(index); }

    // Any index outside the columns gives the empty text.
    std::string_view GetStringData(int index) const {
        if (index < 0 || index >= Length()) return {};
        return static_cast<const Row&>(*this).*Row::columns[static_cast<std::size_t>(index)].cell;
    }

    // Exact-case column name; any other name gives the empty text.
    std::string_view GetStringData(std::string_view columnName) const {
        if (columnName.empty()) return {};
        const auto& indices = ColumnIndices();
        auto found = indices.find(columnName);
        return found == indices.end() ? std::string_view{} : GetStringData(found->second);
    }

    std::string ToString() const {
        std::string text;
        for (const auto& column : Row::columns) {
            text += column.label;
            text += static_cast<const Row&>(*this).*column.cell;
            text += RowTextEnd;
        }
        return text;
    }

private:
    static const std::unordered_map<std::string_view, int>& ColumnIndices() {
        static const std::unordered_map<std::string_view, int> indices = [] {
            std::unordered_map<std::string_view, int> map;
            map.reserve(Row::columns.size());
            for (std::size_t i = 0; i < Row::columns.size(); ++i) map.emplace(Row::columns[i].name, static_cast<int>(i));
            return map;
        }();
        return indices;
    }
};

// Table is the generated table class; its nested `rowIds` enumeration numbers the rows 0 to RowCount-1.
template <class Table, class Row, std::size_t RowCount>
class GeneratedTable {
public:
    std::array<std::string_view, RowCount> rowNames;
    std::vector<Row> Rows;  // the row with id k is element k; as many rows as names

    // T stands for Table so the lookup of rowIds waits for a call, when the table class is complete.
    template <class Id, class T = Table>
        requires std::same_as<Id, typename T::rowIds>
    const Row* GetRow(Id id) const {
        int index = static_cast<int>(id);
        return CheckRowId(index, Rows.size()) ? &Rows[static_cast<std::size_t>(index)] : nullptr;
    }

    const Row* GetRow(std::string_view name) const {
        auto index = FindRowByName(rowNames, name);
        return index ? &Rows[*index] : nullptr;
    }

    template <class Id, class T = Table>
        requires std::same_as<Id, typename T::rowIds>
    const Row* GetGenRow(Id id) const {
        return GetRow(id);
    }

    const Row* GetGenRow(std::string_view name) const { return GetRow(name); }

protected:
    explicit GeneratedTable(const std::array<std::string_view, RowCount>& names) : rowNames(names) {
        Rows.reserve(RowCount);
    }
};

}  // namespace game::Google2u
