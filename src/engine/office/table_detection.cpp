#include "engine/office/table_detection.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "base/white_space.hpp"
#include "engine/office/cell_runs.hpp"
#include "engine/office/table_layout.hpp"
#include "edit/text/list_marker.hpp"

namespace folionix::engine::office {
namespace tables {
namespace {

// 4. Rows that look like table rows. A run cut into cells goes into a table whole or not at all.
bool whole(const Layout& layout, const Row& row) {
    std::vector<std::size_t> held;
    for (const std::size_t piece : row)
        held.push_back(layout.pieces[piece].run);
    std::sort(held.begin(), held.end());
    for (auto at = held.begin(); at != held.end();) {
        const auto end = std::upper_bound(at, held.end(), *at);
        if (static_cast<std::size_t>(end - at) != layout.piece_count[*at])
            return false;
        at = end;
    }
    return true;
}

// The columns a table row fills, none for a row that is no table row.
std::set<std::size_t> filled(const Layout& layout, const Row& row) {
    const std::vector<Piece>& pieces = layout.pieces;
    if (!whole(layout, row))
        return {};
    std::vector<std::size_t> cells;
    for (const std::size_t piece : row)
        if (!layout.continuation[piece])
            cells.push_back(piece);
    if (cells.empty())
        return {};
    std::stable_sort(cells.begin(), cells.end(), [&](std::size_t a, std::size_t b) {
        return order_key(pieces[a].x0) < order_key(pieces[b].x0);
    });
    std::set<std::size_t> distinct;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k > 0 && pieces[cells[k]].x0 < pieces[cells[k - 1]].x1 - kColumnSlack)
            return {};
        if (k > 0 && apart_in_reading(pieces[cells[k - 1]], pieces[cells[k]]))
            return {};
        distinct.insert(*layout.group_of[cells[k]]);
    }
    return distinct.size() >= 2 ? distinct : std::set<std::size_t>{};
}

// Where each column's cells start: a flush-left column at its edge, a flush-right or centred one
// at its widest cell. A head cell set flush right or centred over a flush-left column, the only
// cell there starting left of the edge, starts the column where it starts.
std::vector<double> starts_of(const Layout& layout, const std::vector<std::size_t>& held) {
    std::vector<double> starts(layout.columns.size(), std::numeric_limits<double>::infinity());
    for (const std::size_t piece : held) {
        const std::size_t g = *layout.group_of[piece];
        const Column& column = layout.columns[g];
        const double x0 = layout.pieces[piece].x0;
        starts[g] =
            min_of(starts[g],
                   column.edge != Edge::Left || x0 < column.mean - kColumnSlack ? x0 : column.mean);
    }
    return starts;
}

// The merged starts of the columns the given pieces stand in, which a head or foot line must
// start at and reach across.
std::vector<double> column_starts(const Layout& layout, const std::vector<std::size_t>& held) {
    const std::vector<double> starts = starts_of(layout, held);
    std::vector<double> values;
    for (const std::size_t piece : held)
        values.push_back(starts[*layout.group_of[piece]]);
    return merged(values);
}

bool spans_columns(const Piece& h, const std::vector<double>& starts) {
    const bool at_start = std::any_of(starts.begin(), starts.end(), [&](double c) {
        return std::abs(c - h.x0) <= kColumnSlack;
    });
    const bool across = std::any_of(starts.begin(), starts.end(), [&](double c) {
        return h.x0 + kColumnSlack < c && c < h.x1 - kColumnSlack;
    });
    return at_start && across;
}

std::pair<double, double> extent(const Layout& layout, const Row& row) {
    const std::vector<Piece>& pieces = layout.pieces;
    std::pair<double, double> e{pieces[row.front()].x0, pieces[row.front()].x1};
    for (const std::size_t piece : row)
        e = {min_of(e.first, pieces[piece].x0), max_of(e.second, pieces[piece].x1)};
    return e;
}

// A row of another column: apart from a stretch's extent and read apart from its rows (a line
// of the column beside, or one the text extraction reads before or after the table). It neither
// belongs to the table nor ends it. Without a reading order no row is.
struct Stretch {
    std::pair<double, double> across;
    std::uint32_t first_line = 0, last_line = 0;  // 0: not read in order
    bool cut = false;                             // holds a line cut into cells
};

std::pair<std::uint32_t, std::uint32_t> lines_of(const Layout& layout, const Row& row) {
    const std::vector<Piece>& pieces = layout.pieces;
    std::pair<std::uint32_t, std::uint32_t> lines{pieces[row.front()].line,
                                                  pieces[row.front()].line};
    for (const std::size_t piece : row) {
        if (pieces[piece].line == 0)
            return std::pair<std::uint32_t, std::uint32_t>{0, 0};
        lines = {std::min(lines.first, pieces[piece].line),
                 std::max(lines.second, pieces[piece].line)};
    }
    return lines;
}

bool beside(const Layout& layout, std::size_t r, const Stretch& stretch) {
    const auto [first, last] = lines_of(layout, layout.rows[r]);
    if (!stretch.cut || first == 0 || stretch.first_line == 0)
        return false;
    if (last + 1 >= stretch.first_line && first <= stretch.last_line + 1)
        return false;
    const auto [x0, x1] = extent(layout, layout.rows[r]);
    return x1 <= stretch.across.first || x0 >= stretch.across.second;
}

Stretch grown(const Layout& layout, Stretch stretch, std::size_t r) {
    const auto [x0, x1] = extent(layout, layout.rows[r]);
    stretch.across = {min_of(stretch.across.first, x0), max_of(stretch.across.second, x1)};
    stretch.cut = stretch.cut || layout.row_cut[r];
    const auto [first, last] = lines_of(layout, layout.rows[r]);
    if (first == 0 || stretch.first_line == 0)
        stretch.first_line = stretch.last_line = 0;
    else
        stretch = {stretch.across, std::min(stretch.first_line, first),
                   std::max(stretch.last_line, last), stretch.cut};
    return stretch;
}

// A single line above or below that starts at a column and crosses the next one heads or ends
// the table as a row of one wide cell. Beside a table of cut lines, which stands in a column of
// text, it must neither be a caption (set smaller than the cells) nor the first line of a
// paragraph running past the table's last column.
bool spanning(const Layout& layout, std::optional<std::size_t> r,
              const std::vector<std::size_t>& held, const Stretch& stretch) {
    if (!r || layout.rows[*r].size() != 1 || !whole(layout, layout.rows[*r]))
        return false;
    const Piece& h = layout.pieces[layout.rows[*r].front()];
    if (!spans_columns(h, column_starts(layout, held)))
        return false;
    if (!stretch.cut)
        return true;
    if (h.x1 > stretch.across.second + kColumnSlack)
        return false;
    double cells = 0;
    for (const std::size_t piece : held)
        cells = max_of(cells, layout.pieces[piece].font_size);
    return !(h.font_size < cells - 0.5);
}

// Rows from `s` down while `fits` takes them, past the rows of other columns.
struct Walk {
    std::vector<std::size_t> rows;
    Stretch stretch;
    std::size_t next = 0;  // the row that ended it
};

template <typename Fits>
Walk walk(const Layout& layout, std::size_t s, const Fits& fits, const std::vector<bool>& visited) {
    const auto [first_line, last_line] = lines_of(layout, layout.rows[s]);
    Walk w{{s}, Stretch{extent(layout, layout.rows[s]), first_line, last_line, layout.row_cut[s]},
           s + 1};
    for (std::size_t passed = 0; w.next < layout.rows.size(); ++w.next) {
        if (visited[w.next] || beside(layout, w.next, w.stretch)) {
            if (++passed > kContinuationWindow)
                break;
            continue;
        }
        if (!fits(w.next))
            break;
        passed = 0;
        w.rows.push_back(w.next);
        w.stretch = grown(layout, w.stretch, w.next);
    }
    return w;
}

// The columns the cut pieces of a table row fill, none for a row that is no table row. A row's
// label may be a run of its own, set in from the others (a sub-item's), while its figures stand
// in the table's columns.
std::set<std::size_t> cut_columns(const Layout& layout, const Row& row) {
    if (filled(layout, row).empty())
        return {};
    std::set<std::size_t> columns;
    for (const std::size_t piece : row)
        if (layout.cut_piece(piece) && !layout.continuation[piece])
            columns.insert(*layout.group_of[piece]);
    return columns;
}

// The cells of a stretch's rows by the column group they stand in.
std::map<std::size_t, std::vector<std::size_t>> column_cells(const Layout& layout,
                                                             const std::vector<std::size_t>& rows) {
    std::map<std::size_t, std::vector<std::size_t>> cells;
    for (const std::size_t r : rows)
        for (const std::size_t piece : layout.rows[r])
            if (layout.cut_piece(piece) && !layout.continuation[piece])
                cells[*layout.group_of[piece]].push_back(piece);
    return cells;
}

// The column whose cells all share their left, right or centre edge with `head`.
std::optional<std::size_t> headed_column(
    const Layout& layout, std::size_t head,
    const std::map<std::size_t, std::vector<std::size_t>>& cells) {
    for (const auto& [group, members] : cells)
        for (const Edge edge : {Edge::Left, Edge::Right, Edge::Centre})
            if (std::all_of(members.begin(), members.end(), [&](std::size_t piece) {
                    return std::abs(edge_of(layout.pieces[piece], edge) -
                                    edge_of(layout.pieces[head], edge)) <= kColumnSlack;
                }))
                return group;
    return std::nullopt;
}

// A head row's cells with the column groups they head.
using HeadCells = std::vector<std::pair<std::size_t, std::size_t>>;

// The cut line just above a stretch of cut rows that heads its columns: each cell over a column
// of its own, sharing an edge with all its cells (a name set flush right over figures, their
// right edge), every column named but perhaps the first (the rows' labels, which a head often
// leaves unnamed), and less than a type size above them. A column's cells may line up by
// another edge as well, and by it with other text on the page, so a head cell's group is seldom
// its column's.
std::optional<std::pair<std::size_t, HeadCells>> head_row(const Layout& layout, std::size_t s,
                                                          const Walk& w,
                                                          const std::vector<bool>& confirmed) {
    const Row& first = layout.rows[s];
    const std::size_t label = *std::min_element(first.begin(), first.end(), [&](auto a, auto b) {
        return order_key(layout.pieces[a].x0) < order_key(layout.pieces[b].x0);
    });
    const auto cells = column_cells(layout, w.rows);
    double top = -std::numeric_limits<double>::infinity(), size = 0;
    for (const std::size_t piece : first) {
        top = max_of(top, layout.pieces[piece].y1);
        size = max_of(size, layout.pieces[piece].font_size);
    }
    std::optional<std::size_t> above;
    for (std::size_t r = s, passed = 0; !above && r-- > 0 && passed++ < kContinuationWindow;)
        if (!beside(layout, r, w.stretch))
            above = r;
    if (!above || confirmed[*above] || !layout.row_cut[*above] ||
        filled(layout, layout.rows[*above]).empty())
        return std::nullopt;
    HeadCells heads;
    std::set<std::size_t> named;
    for (const std::size_t piece : layout.rows[*above]) {
        if (layout.continuation[piece])
            continue;
        const std::optional<std::size_t> column =
            layout.cut_piece(piece) ? headed_column(layout, piece, cells) : std::nullopt;
        if (!column || !named.insert(*column).second || layout.pieces[piece].y0 - top > size)
            return std::nullopt;
        heads.emplace_back(piece, *column);
    }
    named.insert(*layout.group_of[label]);
    if (!std::all_of(cells.begin(), cells.end(),
                     [&](const auto& column) { return named.contains(column.first); }))
        return std::nullopt;
    return std::pair{*above, heads};
}

// The cut rows taken for table rows, and the head rows' cells with the columns they head.
struct CutRows {
    std::vector<bool> confirmed;
    HeadCells heads;
};

// Wide gaps also set a term before its text, a number before its heading, an entry before its
// page, and fall inside formulas: lines cut at them are taken for table rows only three or more
// together, each with three cells or more of its cut runs in the same columns, and with them the
// row that heads their columns. `confirmed_runs`, when given, learns the runs of those rows.
CutRows confirm_cut_rows(const Layout& layout, std::vector<bool>* confirmed_runs) {
    const std::vector<Row>& rows = layout.rows;
    const auto cut = [&](std::size_t r) { return layout.row_cut[r]; };
    CutRows out{std::vector<bool>(rows.size(), false), {}};
    std::vector<bool>& confirmed = out.confirmed;
    std::vector<bool> seen(rows.size(), false);
    for (std::size_t s = 0; s < rows.size(); ++s) {
        if (seen[s] || !cut(s))
            continue;
        const std::set<std::size_t> columns = cut_columns(layout, rows[s]);
        if (columns.size() < 3)
            continue;
        const auto same = [&](std::size_t r) {
            return cut(r) && cut_columns(layout, rows[r]) == columns;
        };
        Walk w = walk(layout, s, same, seen);
        for (const std::size_t r : w.rows)
            seen[r] = true;
        if (w.rows.size() < 3)
            continue;
        if (const auto head = head_row(layout, s, w, confirmed)) {
            w.rows.push_back(head->first);
            out.heads.insert(out.heads.end(), head->second.begin(), head->second.end());
        }
        for (const std::size_t r : w.rows) {
            confirmed[r] = true;
            if (confirmed_runs != nullptr)
                for (const std::size_t piece : rows[r])
                    if (layout.cut_piece(piece))
                        (*confirmed_runs)[layout.pieces[piece].run] = true;
        }
    }
    return out;
}

std::vector<std::size_t> pieces_in(const Layout& layout, const std::vector<std::size_t>& rows) {
    std::vector<std::size_t> held;
    for (const std::size_t r : rows)
        held.insert(held.end(), layout.rows[r].begin(), layout.rows[r].end());
    return held;
}

// 5. A stretch's rows with the row of one wide cell that heads it (the first row above it that
// is not beside it) and the one that ends it, where they span its columns.
std::vector<std::size_t> with_head_and_foot(const Layout& layout, std::size_t s, const Walk& w,
                                            const std::vector<bool>& visited) {
    const std::vector<std::size_t> held = pieces_in(layout, w.rows);
    std::optional<std::size_t> above;
    for (std::size_t r = s, passed = 0; r-- > 0 && passed++ < kContinuationWindow;)
        if (!beside(layout, r, w.stretch)) {
            if (!visited[r])
                above = r;
            break;
        }
    std::vector<std::size_t> table_rows = w.rows;
    const bool head = spanning(layout, above, held, w.stretch);
    const bool foot = w.next < layout.rows.size() && spanning(layout, w.next, held, w.stretch);
    if (head)
        table_rows.insert(table_rows.begin(), *above);
    if (foot)
        table_rows.push_back(w.next);
    return table_rows;
}

// A table's columns: where its cells start, merged; where each column group's cells start; and
// the edges of cells set in from their column's.
struct TableColumns {
    struct Indent {
        double at = 0;
        std::size_t column = 0;
    };
    std::vector<double> starts;
    std::vector<double> cell_starts;  // by column group
    std::vector<Indent> indents;
};

std::optional<std::size_t> column_of(const Layout& layout, const TableColumns& columns,
                                     std::size_t piece);

// A column's cells set in by up to two ems (the labels of sub-items under their item's) start
// no column of their own where no row fills both.
void take_in_indents(const Layout& layout, const std::vector<std::size_t>& table_rows,
                     TableColumns& columns) {
    for (std::size_t j = 0; j + 1 < columns.starts.size();) {
        bool shared = false;
        double size = 0;
        for (const std::size_t r : table_rows) {
            bool here = false, next = false;
            for (const std::size_t piece : layout.rows[r]) {
                const std::optional<std::size_t> c = column_of(layout, columns, piece);
                here = here || c == j;
                next = next || c == j + 1;
                if (c == j || c == j + 1)
                    size = max_of(size, layout.pieces[piece].font_size);
            }
            shared = shared || (here && next);
        }
        const bool indent = !shared && columns.starts[j + 1] - columns.starts[j] <= 2 * size &&
                            std::none_of(columns.indents.begin(), columns.indents.end(),
                                         [&](const auto& i) { return i.column == j + 1; });
        if (!indent) {
            ++j;
            continue;
        }
        // Flush-right and centred cells find their column by where it starts, which stays.
        bool set_by_widest = false;
        for (std::size_t g = 0; g < layout.columns.size(); ++g)
            set_by_widest = set_by_widest || (layout.columns[g].edge != Edge::Left &&
                                              columns.cell_starts[g] == columns.starts[j + 1]);
        if (set_by_widest) {
            ++j;
            continue;
        }
        columns.indents.push_back({columns.starts[j + 1], j});
        for (auto& i : columns.indents)
            if (i.column > j)
                --i.column;
        columns.starts.erase(columns.starts.begin() + static_cast<std::ptrdiff_t>(j + 1));
    }
}

TableColumns table_columns(const Layout& layout, const std::vector<std::size_t>& table_rows) {
    const std::vector<std::size_t> held = pieces_in(layout, table_rows);
    TableColumns out;
    out.cell_starts = starts_of(layout, held);
    std::vector<double> values;
    for (const std::size_t piece : held)
        if (layout.group_of[piece])
            values.push_back(out.cell_starts[*layout.group_of[piece]]);
    if (values.size() >= 2)
        out.starts = merged(values);
    take_in_indents(layout, table_rows, out);
    return out;
}

// The column a cell's edge falls in: a flush-right or centred cell by its column's start, which
// stands left of its own.
std::optional<std::size_t> column_of(const Layout& layout, const TableColumns& columns,
                                     std::size_t piece) {
    const Piece& t = layout.pieces[piece];
    const std::size_t count = columns.starts.size();
    if (layout.by_left(piece)) {
        for (std::size_t j = 0; j < count; ++j)
            if (std::abs(columns.starts[j] - t.x0) <= kColumnSlack)
                return j;
        for (const TableColumns::Indent& indent : columns.indents)
            if (std::abs(indent.at - t.x0) <= kColumnSlack)
                return indent.column;
        if (layout.piece_count[t.run] == 1)
            return std::nullopt;
    }
    const double start = columns.cell_starts[*layout.group_of[piece]];
    std::size_t j = 0;
    while (j + 1 < count && columns.starts[j + 1] <= start)
        ++j;
    return j;
}

// A table's columns each start cells of several rows. Rows whose cells fall in columns of their
// own are lines laid out apart, such as the pieces of a display formula, which line up with the
// next line's pieces only here and there.
bool columns_shared(const Layout& layout, const TableColumns& columns,
                    const std::vector<std::size_t>& table_rows) {
    const std::size_t count = columns.starts.size();
    std::vector<std::size_t> rows_in(count, 0);
    for (const std::size_t r : table_rows) {
        std::vector<bool> starts(count, false);
        for (const std::size_t piece : layout.rows[r])
            if (!layout.continuation[piece])
                if (const std::optional<std::size_t> column = column_of(layout, columns, piece))
                    starts[*column] = true;
        for (std::size_t j = 0; j < count; ++j)
            rows_in[j] += starts[j] ? 1 : 0;
    }
    return std::count_if(rows_in.begin(), rows_in.end(), [](std::size_t n) { return n >= 2; }) >= 2;
}

// 6. One row's cells, a cell spanning the columns its text crosses; the runs they take are
// consumed. A row with wide cells ends at its last filled one.
std::vector<TableCell> row_cells(const Layout& layout, const std::vector<TextRun>& runs,
                                 const TableColumns& columns, const Row& row,
                                 std::vector<bool>& consumed) {
    const std::size_t count = columns.starts.size();
    std::vector<std::optional<TableCell>> slots(count);
    std::vector<std::pair<double, double>> extents(count);  // each cell's left and right
    for (const std::size_t piece : row) {
        const Piece& t = layout.pieces[piece];
        const TextRun& run = runs[t.run];
        const std::optional<std::size_t> column = column_of(layout, columns, piece);
        if (!column)
            continue;
        std::uint64_t extra = 0;
        for (std::size_t j = *column + 1; j < count; ++j)
            if (columns.starts[j] > t.x0 + kColumnSlack && columns.starts[j] < t.x1 - kColumnSlack)
                ++extra;
        const std::string text(base::trim_white_space(t.text));
        auto& [left, right] = extents[*column];
        if (!slots[*column]) {
            slots[*column] = TableCell{text,     run.font_size, run.color,  1 + extra,
                                       run.bold, run.italic,    run.typeface};
            left = t.x0;
            right = t.x1;
        } else {
            slots[*column]->text += " " + text;
            left = min_of(left, t.x0);
            right = max_of(right, t.x1);
        }
        slots[*column]->width = std::isfinite(right - left) ? std::max(right - left, 0.0) : 0;
        consumed[t.run] = true;
    }
    std::vector<TableCell> cells;
    for (std::size_t c = 0; c < count;) {
        if (!slots[c]) {
            cells.push_back(TableCell{});
            ++c;
            continue;
        }
        TableCell cell = *slots[c];
        cell.span = std::max<std::uint64_t>(std::min<std::uint64_t>(cell.span, count - c), 1);
        c += cell.span;
        cells.push_back(std::move(cell));
    }
    const auto wide = [&] {
        return std::any_of(cells.begin(), cells.end(),
                           [](const TableCell& cell) { return cell.span >= 2; });
    };
    while (!cells.empty() && cells.back().text.empty() && wide())
        cells.pop_back();
    return cells;
}

Table make_table(const Layout& layout, const std::vector<TextRun>& runs,
                 const TableColumns& columns, const std::vector<std::size_t>& table_rows,
                 std::vector<bool>& consumed) {
    Table table;
    table.columns = columns.starts;
    table.x0 = columns.starts.front();
    table.y0 = std::numeric_limits<double>::infinity();
    table.x1 = -std::numeric_limits<double>::infinity();
    table.y1 = -std::numeric_limits<double>::infinity();
    for (const std::size_t r : table_rows)
        table.rows.push_back(row_cells(layout, runs, columns, layout.rows[r], consumed));
    for (const std::size_t piece : pieces_in(layout, table_rows)) {
        const Piece& p = layout.pieces[piece];
        table.y0 = min_of(table.y0, p.y0);
        table.x1 = max_of(table.x1, p.x1 + kColumnSlack);
        table.y1 = max_of(table.y1, p.y1);
    }
    return table;
}

// The tables of the page with the runs that `cut_runs` names cut at their wide gaps;
// `confirmed_runs`, when given, learns which of them line up as table rows.
PageTables find_tables(const std::vector<TextRun>& runs, const std::vector<bool>& cut_runs,
                       std::vector<bool>* confirmed_runs) {
    PageTables result;
    result.consumed.assign(runs.size(), false);
    Layout layout;
    layout.pieces = pieces_of(runs, cut_runs, layout.piece_count);
    for (std::size_t i = 0; i < layout.pieces.size(); ++i)
        if (layout.cut_piece(i) && layout.pieces[i].line != 0)
            layout.cut_lines.insert(layout.pieces[i].line);
    find_columns(layout);
    if (layout.columns.size() < 2)
        return result;
    read_rows(layout);
    layout.continuation = run_ons(layout.pieces);
    mark_read_on(layout.pieces, layout.rows, layout.continuation);
    const CutRows cut_rows = confirm_cut_rows(layout, confirmed_runs);
    const std::vector<bool>& confirmed = cut_rows.confirmed;
    // A head row's cells go into the columns they head, whatever edge they line up by.
    for (const auto& [piece, column] : cut_rows.heads)
        layout.group_of[piece] = column;
    const auto table_row = [&](std::size_t r) {
        return !filled(layout, layout.rows[r]).empty() && (!layout.row_cut[r] || confirmed[r]);
    };

    // Stretches of table rows become tables.
    std::vector<bool> visited(layout.rows.size(), false);
    for (std::size_t s = 0; s < layout.rows.size(); ++s) {
        if (visited[s] || !table_row(s))
            continue;
        const Walk w = walk(layout, s, table_row, visited);
        for (const std::size_t r : w.rows)
            visited[r] = true;
        const std::vector<std::size_t> table_rows = with_head_and_foot(layout, s, w, visited);
        if (table_rows.size() < 2)
            continue;
        const TableColumns columns = table_columns(layout, table_rows);
        const std::size_t count = columns.starts.size();
        if (!(count >= 2 && count <= kMaxColumns && (count > 2 || table_rows.size() >= 3)))
            continue;
        if (!columns_shared(layout, columns, table_rows))
            continue;
        result.tables.push_back(make_table(layout, runs, columns, table_rows, result.consumed));
    }
    return result;
}

PageTables tables_of(const std::vector<TextRun>& runs) {
    // In a fixed-pitch face spaces lay the line out (indents, comments set in a column of their
    // own): its wide gaps cut no cells.
    std::vector<bool> cut(runs.size(), false);
    for (std::size_t i = 0; i < runs.size(); ++i)
        cut[i] = !runs[i].wide_gaps.empty() && runs[i].typeface != "Courier New";
    if (std::none_of(cut.begin(), cut.end(), [](bool c) { return c; }))
        return find_tables(runs, cut, nullptr);
    // A line cut for nothing is read whole again: only the cut lines that line up as table rows
    // stay cut, so the rest of the page's tables come out as they would without any cut.
    std::vector<bool> confirmed(runs.size(), false);
    PageTables first = find_tables(runs, cut, &confirmed);
    if (confirmed == cut)
        return first;
    return find_tables(runs, confirmed, nullptr);
}

}  // namespace
}  // namespace tables

PageTables detect_tables(const std::vector<TextRun>& runs) {
    // Tables are found among the cells' runs, each cell's text whole; a run given is consumed
    // with the cell that holds it.
    const CellRuns cells = cell_runs(runs);
    PageTables found = tables::tables_of(cells.runs);
    std::vector<bool> consumed(runs.size(), false);
    for (std::size_t i = 0; i < runs.size(); ++i)
        consumed[i] = found.consumed[cells.of[i]];
    found.consumed = std::move(consumed);
    return found;
}

std::size_t word_count(std::string_view text) {
    std::size_t words = 0;
    bool in_word = false;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t';
        if (!blank && !in_word)
            ++words;
        in_word = !blank;
    }
    return words;
}

}  // namespace folionix::engine::office
