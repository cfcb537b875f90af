#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "engine/office/table_detection.hpp"

// The first stages of the table detector: a page's runs as cell candidates, the columns their
// edges line up in, the rows they are read in, and the pieces that carry on a neighbour's text.
namespace folionix::engine::office::tables {

inline constexpr double kColumnSlack = 4;       // points an edge may stray from its column
inline constexpr std::size_t kMaxColumns = 63;  // more columns than this is not a table
// Neighbours looked at for one piece or row, which bounds the work on a page of many runs.
inline constexpr std::size_t kContinuationWindow = 64;

// A cell candidate: a whole run, or the part of a run between its wide gaps (a table row the
// text extraction reads as one line).
struct Piece {
    std::size_t run = 0;
    std::string_view text;
    double x0 = 0, x1 = 0;
    double y0 = 0, y1 = 0;
    double font_size = 0;
    std::uint32_t line = 0;
};

using Row = std::vector<std::size_t>;  // pieces, left to right

// The edge a column's cells line up by.
enum class Edge : std::uint8_t { Left, Right, Centre };

struct Column {
    double mean = 0;
    Edge edge = Edge::Left;
};

// The page's cell candidates with the columns their edges line up in and the rows they are read
// in, and which of them carry on a neighbour's text.
struct Layout {
    std::vector<Piece> pieces;
    std::vector<std::size_t> piece_count;  // pieces of each run
    std::vector<Column> columns;           // the left ones first, ascending
    std::vector<std::optional<std::size_t>> group_of;  // each piece's column
    std::vector<Row> rows;
    std::vector<bool> row_cut;  // a row holds a piece of a cut line
    std::vector<bool> continuation;
    std::set<std::uint32_t> cut_lines;  // the text extraction's lines that hold a cut run

    bool cut_piece(std::size_t piece) const { return piece_count[pieces[piece].run] > 1; }
    // A piece of a line cut into cells, though its own run may hold one cell: a row's label set
    // in another face than its figures.
    bool on_cut_line(std::size_t piece) const {
        return cut_piece(piece) ||
               (pieces[piece].line != 0 && cut_lines.contains(pieces[piece].line));
    }
    // A cell of a column lined up by its cells' left edges.
    bool by_left(std::size_t piece) const { return columns[*group_of[piece]].edge == Edge::Left; }
};

std::int64_t order_key(double value);

double min_of(double a, double b);

double max_of(double a, double b);

// Sorted means merged: a value stays only when it lies past the slack from the last kept one.
std::vector<double> merged(std::vector<double> values);

// The runs as cells: those that `cut` names in their pieces, the others whole.
std::vector<Piece> pieces_of(const std::vector<TextRun>& runs, const std::vector<bool>& cut,
                             std::vector<std::size_t>& count);

// Cells of one row follow each other when read; lines of two columns side by side are read a
// column at a time, far apart, though they line up like a row.
bool apart_in_reading(const Piece& left, const Piece& right);

double edge_of(const Piece& piece, Edge edge);

// 1. Column groups by left edge, and by right edge and by centre for the cells of a line cut at
// its wide gaps, where figures are set flush right or centred and their left edges stray with
// their widths: such a cell goes with the edge more cells line up by. A group's mean drifts as
// it takes edges in, so only the edges within the slack of it count, and only they join it.
void find_columns(Layout& layout);

// 2. Rows, read from the top. A line cut into cells joins no row read apart from it, nor does
// anything read apart join it: the line of the column beside at the same height is a row of its
// own. (Other pieces read apart share a row, which then is no table row.)
void read_rows(Layout& layout);

// 3. Pieces that carry on a neighbour's text on the same line start no cell.
std::vector<bool> run_ons(const std::vector<Piece>& pieces);

// Pieces the text extraction reads as one line with no wide gap between them are one text run
// on, though each starts where a piece of a like line starts: the pieces of a formula (a
// superscript, a fraction, a word set in another face). So is the text after a list item's
// marker, however far the marker stands out: a column of bullets, dashes or item numbers makes a
// list, not a table. A marker opens its line; a dash after a row's first cells is a cell with
// no figure.
void mark_read_on(const std::vector<Piece>& pieces, const std::vector<Row>& rows,
                  std::vector<bool>& continuation);

}  // namespace folionix::engine::office::tables
