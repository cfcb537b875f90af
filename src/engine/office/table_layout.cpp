/*
 * Turns a page's runs into the pieces, columns and rows that table detection reads. The steps
 * share one Layout and refer to pieces by index, so pieces must not be reordered once cut. The
 * order matters: cutting runs gives pieces and their count per run, grouping shared edges gives
 * each piece its column, and rows take in only pieces that stand in a column. Marking the pieces
 * that continue a neighbour comes last, first from geometry alone, then from the finished rows and
 * the reading order.
 */
#include "engine/office/table_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "base/white_space.hpp"
#include "edit/text/list_marker.hpp"

namespace folionix::engine::office::tables {

namespace {

// Whole lines of running text: the lines of two columns side by side line up like the cells
// of a table row, but a cell seldom holds this many words.
constexpr std::size_t kMaxCellWords = 8;

// A piece that holds a list item's marker and nothing else.
bool list_marker(std::string_view text) {
    // The marker is tried with a word after it and must end exactly where the trimmed text does,
    // so a marker that already has text behind it does not count.
    const std::string marker(base::trim_white_space(text));
    return !marker.empty() && edit::list_marker_end(marker + " x") == marker.size();
}

struct Group {
    double mean = 0;
    std::size_t count = 0;
};

// Two pieces share a line when they overlap by more than half the height of the lower one: at
// heights 10 and 6 the overlap must exceed 3. Pieces of no height share a line with nothing.
bool share_line(const Piece& a, const Piece& b) {
    const double overlap = min_of(a.y1, b.y1) - max_of(a.y0, b.y0);
    return overlap > 0.5 * min_of(a.y1 - a.y0, b.y1 - b.y0);
}

// Both column grouping and row reading pass pieces through this test. At a type size of 10, a
// piece taller than 50 is left out, as is a blank one.
bool candidate(const Piece& piece) {
    return piece.y1 - piece.y0 <= 5 * piece.font_size &&
           !base::trim_white_space(piece.text).empty() && word_count(piece.text) <= kMaxCellWords;
}

// Edges within the slack of each other, grouped from the left: a group's mean and members.
void group_edges(std::vector<std::pair<double, std::size_t>> edges, std::vector<Group>& groups,
                 std::vector<std::vector<std::size_t>>& members) {
    std::stable_sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) {
        return order_key(a.first) < order_key(b.first);
    });
    // The edges come sorted, so only the last group can take the next one. The mean is updated in
    // place: 100 and 102 give 101, and 103 then moves it to about 101.67.
    for (const auto& [x, piece] : edges) {
        if (!groups.empty() && std::abs(x - groups.back().mean) <= kColumnSlack) {
            Group& g = groups.back();
            g.mean = (x + g.mean * static_cast<double>(g.count)) / static_cast<double>(g.count + 1);
            ++g.count;
            members.back().push_back(piece);
        } else {
            groups.push_back({x, 1});
            members.push_back({piece});
        }
    }
}

// A group's mean drifts as it takes edges in: an edge left beyond the slack from it starts no
// cell.
bool in_column(const Layout& layout, std::size_t piece) {
    if (!layout.group_of[piece])
        return false;
    const Piece& p = layout.pieces[piece];
    const Column& column = layout.columns[*layout.group_of[piece]];
    return std::abs(column.mean - edge_of(p, column.edge)) <= kColumnSlack;
}

}  // namespace

// Gives doubles a total order as integers: flipping the lower bits of negatives puts larger
// magnitudes first, and -0.0 (key -1) falls just before 0.0 (key 0). NaN gets a fixed place too,
// where sorting with a plain < would break the ordering std::stable_sort requires.
std::int64_t order_key(double value) {
    std::int64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits < 0 ? bits ^ std::numeric_limits<std::int64_t>::max() : bits;
}

// A NaN operand yields to the other one, so one bad coordinate does not spread through an extent;
// the result is NaN only when both are.
double min_of(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}

double max_of(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}

// Keeps the leftmost value of each cluster and measures from that, not from the value before. With
// a slack of 3, the values 10, 12 and 14 would give 10 and 14. The result is ascending.
std::vector<double> merged(std::vector<double> values) {
    std::stable_sort(values.begin(), values.end(),
                     [](double a, double b) { return order_key(a) < order_key(b); });
    std::vector<double> out;
    for (const double v : values)
        if (out.empty() || std::abs(v - out.back()) > kColumnSlack)
            out.push_back(v);
    return out;
}

// Fills `count` with the pieces of each run, which later tells whether a row holds a run whole. A
// cut run of 12 characters with gaps at 4 and 9 gives the pieces 0-4, 4-9 and 9-12, with a count
// of 3.
std::vector<Piece> pieces_of(const std::vector<TextRun>& runs, const std::vector<bool>& cut,
                             std::vector<std::size_t>& count) {
    std::vector<Piece> pieces;
    count.assign(runs.size(), 0);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TextRun& run = runs[i];
        const std::string_view text = run.text;
        std::size_t start = 0;
        double x0 = run.x0;
        const auto add = [&](std::size_t end, double x1) {
            pieces.push_back({i, text.substr(start, end - start), x0, x1, run.y0, run.y1,
                              run.font_size, run.line});
            ++count[i];
        };
        for (const TextRun::WideGap& gap : run.wide_gaps) {
            if (!cut[i])
                break;
            // A gap at the current start or at the end of the text would make an empty piece.
            if (gap.at <= start || gap.at >= text.size())
                continue;
            add(gap.at, gap.from);
            start = gap.at;
            x0 = gap.to;
        }
        // The remainder is added unconditionally, so a run without gaps, or with empty text, still
        // has one piece.
        add(text.size(), run.x1);
    }
    return pieces;
}

bool apart_in_reading(const Piece& left, const Piece& right) {
    if (left.line == 0 || right.line == 0)
        return false;
    return right.line < left.line || right.line > left.line + 1;
}

double edge_of(const Piece& piece, Edge edge) {
    switch (edge) {
        case Edge::Left:
            return piece.x0;
        case Edge::Right:
            return piece.x1;
        case Edge::Centre:
            return (piece.x0 + piece.x1) / 2;
    }
    return piece.x0;
}

// Each piece joins the group in which the most edges line up, whichever edge that is. Only cut
// pieces may join by right edge or centre; the others join by left edge or not at all.
void find_columns(Layout& layout) {
    const std::vector<Piece>& pieces = layout.pieces;
    constexpr Edge kEdges[] = {Edge::Left, Edge::Right, Edge::Centre};
    layout.group_of.assign(pieces.size(), std::nullopt);
    std::vector<std::size_t> best(pieces.size(), 0);  // edges that line up in each piece's group
    for (const Edge edge : kEdges) {
        std::vector<std::pair<double, std::size_t>> edges;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (candidate(pieces[i]))
                edges.emplace_back(edge_of(pieces[i], edge), i);
        std::vector<Group> groups;
        std::vector<std::vector<std::size_t>> members;
        group_edges(std::move(edges), groups, members);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].count < 2)
                continue;
            // Measured against the group's final mean, since early members may have been left
            // behind as it moved.
            const auto lined_up = [&](std::size_t piece) {
                return std::abs(edge_of(pieces[piece], edge) - groups[g].mean) <= kColumnSlack;
            };
            const auto fit = static_cast<std::size_t>(
                std::count_if(members[g].begin(), members[g].end(), lined_up));
            // Only a strictly better fit replaces an earlier one, so on a tie the left edge wins
            // over the right, and the right over the centre.
            for (const std::size_t piece : members[g])
                if (fit > best[piece] && lined_up(piece) &&
                    (edge == Edge::Left || layout.cut_piece(piece))) {
                    // This is the index the column gets when it is pushed after the loop, so the
                    // push must stay below. A column is pushed even if no piece chose it.
                    layout.group_of[piece] = layout.columns.size();
                    best[piece] = fit;
                }
            layout.columns.push_back({groups[g].mean, edge});
        }
    }
}

void read_rows(Layout& layout) {
    const std::vector<Piece>& pieces = layout.pieces;
    std::vector<std::size_t> order(pieces.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Higher tops come first, then left to right, so rows are created from the top of the page
    // down. Within a row, pieces of slightly different height need not stand left to right.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (order_key(pieces[a].y1) != order_key(pieces[b].y1))
            return order_key(pieces[a].y1) > order_key(pieces[b].y1);
        return order_key(pieces[a].x0) < order_key(pieces[b].x0);
    });
    std::vector<Row>& rows = layout.rows;
    std::vector<bool>& row_cut = layout.row_cut;
    for (const std::size_t i : order) {
        if (!candidate(pieces[i]) || !in_column(layout, i))
            continue;
        std::optional<std::size_t> joins;
        // Looks back over the newest rows only, and stops at the first whose opening piece is not
        // on this line.
        for (std::size_t k = rows.size(), seen = 0; k-- > 0 && seen++ < kContinuationWindow &&
                                                    share_line(pieces[i], pieces[rows[k].front()]);)
            if (!apart_in_reading(pieces[rows[k].back()], pieces[i]) ||
                !(layout.on_cut_line(i) || row_cut[k])) {
                joins = k;
                break;
            }
        if (joins) {
            rows[*joins].push_back(i);
            // One piece on a cut line marks the whole row as cut for good.
            row_cut[*joins] = row_cut[*joins] || layout.on_cut_line(i);
        } else {
            rows.push_back({i});
            row_cut.push_back(layout.on_cut_line(i));
        }
    }
}

// A piece continues another on its line whose right edge ends close to its start: at size 12 and x
// 100, between 94 and 101. Such pieces start no cell when a row's columns are counted.
std::vector<bool> run_ons(const std::vector<Piece>& pieces) {
    std::vector<std::pair<double, std::size_t>> rights;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        rights.emplace_back(pieces[i].x1, i);
    std::stable_sort(rights.begin(), rights.end(), [](const auto& a, const auto& b) {
        return order_key(a.first) < order_key(b.first);
    });
    std::vector<bool> continuation(pieces.size(), false);
    for (std::size_t r = 0; r < pieces.size(); ++r) {
        const double from = pieces[r].x0 - 0.5 * pieces[r].font_size, to = pieces[r].x0 + 1;
        auto it = std::lower_bound(rights.begin(), rights.end(), from, [](const auto& e, double v) {
            return order_key(e.first) < order_key(v);
        });
        // The window limits how many right edges are tried, so a match further along is not looked
        // for.
        for (std::size_t seen = 0;
             it != rights.end() && it->first <= to && seen < kContinuationWindow; ++it, ++seen)
            if (it->second != r && share_line(pieces[it->second], pieces[r])) {
                continuation[r] = true;
                break;
            }
    }
    return continuation;
}

// Only adds marks to those already set. Rows are sorted in a copy, as neighbours must be compared
// left to right.
void mark_read_on(const std::vector<Piece>& pieces, const std::vector<Row>& rows,
                  std::vector<bool>& continuation) {
    for (const Row& row : rows) {
        std::vector<std::size_t> sorted = row;
        std::stable_sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
            return order_key(pieces[a].x0) < order_key(pieces[b].x0);
        });
        for (std::size_t k = 1; k < sorted.size(); ++k) {
            const Piece& left = pieces[sorted[k - 1]];
            const Piece& right = pieces[sorted[k]];
            if (left.line == 0 || (right.line != left.line && right.line != left.line + 1))
                continue;
            // On one line, a gap up to the larger type size reads on: 12 between sizes 12 and 10.
            // After a list marker that opens its line in the row, the gap may be of any width, and
            // the text may stand on the next line.
            if ((left.line == right.line &&
                 right.x0 - left.x1 <= std::max(left.font_size, right.font_size)) ||
                (list_marker(left.text) && (k == 1 || pieces[sorted[k - 2]].line != left.line)))
                continuation[sorted[k]] = true;
        }
    }
}

}  // namespace folionix::engine::office::tables
