#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_record.hpp"
#include "ui/combine/combine_entry.hpp"

// The columns of the combine-files list: their widths, order and what each row's cells say.
namespace folionix::ui::combine {

using ColumnWidths = std::array<float, 5>;  // by column (name, pages, size, modified, warnings)

inline constexpr float grip_column_width = 18;
inline constexpr ColumnWidths least_column_widths = {120, 110, 60, 80, 100};

// The room the default widths share out: the list's width less the grip column and the gaps
// between the columns. A change of more than a point lays the defaults out again.
float default_layout_width(float available, float item_spacing);

// The widths a list with `layout_width` of room starts with when the user set none: the fixed
// middle columns, the rest shared by the name (55 %) and warnings (45 %).
ColumnWidths default_column_widths(float layout_width);

// Whether widths the table reports differ from those it started with by more than half a point.
bool widths_moved(const ColumnWidths& started, const ColumnWidths& reported);

// The order with `moved` taken out and put before `target`, or right after it.
std::array<settings::Column, 5> moved_column(
    std::array<settings::Column, 5> order, settings::Column moved,
    settings::Column target, bool after);

// Right of the page field: "—" for a file with a problem, else "{k} of {n}", "? of {n}" when the
// range does not read.
std::string taken_pages_label(const CombineEntry& entry, const CachedSelection& selection);

// The Warnings cell: problems (the file's, the range's message) and warnings (the file's, the
// duplicate mark, the renamed form fields).
struct RowNotes {
    std::vector<std::string> problems;
    std::vector<std::string> warnings;
};
RowNotes row_notes(const CombineEntry& entry, const CachedSelection& selection, bool duplicate,
                   const std::string& collisions);

}  // namespace folionix::ui::combine
