#include "engine/office/ruled_tables.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace folionix::engine::office {
namespace {

using Rect = std::array<double, 4>;

// A path at most this thick is a rule: a cell's border, drawn as a line or a thin fill.
constexpr double kRuleThickness = 2;
// Rules this close across are one line of the grid (a border drawn twice, a double rule).
constexpr double kSameLine = 2;
// A line of the grid runs along at least this share of the table (a rule between two rows runs
// across it; a plot's tick marks and an arrow's strokes do not).
constexpr double kAcross = 0.5;
// Past this share of its cells empty, ruled lines are a plot's grid or a form's boxes.
constexpr double kFilledCells = 0.5;
// Shapes holding no text may cover this share of a table (a cell shaded empty); a plot's bars
// and curves cover far more.
constexpr double kShapesWithoutText = 0.1;
// Text may reach this far over a rule (a glyph's side bearing) without crossing it.
constexpr double kOverRule = 1;

double rule_width(const Rect& r) {
    return r[2] - r[0];
}
double rule_height(const Rect& r) {
    return r[3] - r[1];
}

bool within_table(const Rect& part, const Rect& box) {
    return part[0] >= box[0] - kSameLine && part[2] <= box[2] + kSameLine &&
           part[1] >= box[1] - kSameLine && part[3] <= box[3] + kSameLine;
}

// The places of the lines that the rules make along one direction, each whose rules together
// run at least `least` along it. A rule is (place, length).
std::vector<double> grid_lines(std::vector<std::pair<double, double>> rules, double least) {
    std::ranges::sort(rules);
    std::vector<double> out;
    for (std::size_t i = 0; i < rules.size();) {
        double length = 0, sum = 0;
        std::size_t j = i, n = 0;
        for (; j < rules.size() && rules[j].first - rules[i].first <= kSameLine; ++j, ++n) {
            length += rules[j].second;
            sum += rules[j].first;
        }
        if (length >= least)
            out.push_back(sum / static_cast<double>(n));
        i = j;
    }
    return out;
}

// The pieces of a run's text between the gaps far wider than a word space (the cells of a row
// that the text extraction reads as one line).
std::vector<Rect> text_pieces(const TextRun& run) {
    std::vector<Rect> out;
    double from = run.x0;
    for (const TextRun::WideGap& gap : run.wide_gaps) {
        out.push_back(Rect{from, run.y0, gap.from, run.y1});
        from = gap.to;
    }
    out.push_back(Rect{from, run.y0, run.x1, run.y1});
    return out;
}

// The band of `lines` (bounded by the box's own edges when fewer than two lines part it) that
// holds `at`, or none outside every band.
std::optional<std::size_t> grid_band(const std::vector<double>& lines, double at) {
    if (lines.size() < 2)
        return 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (at >= lines[i] && at <= lines[i + 1])
            return i;
    return std::nullopt;
}

bool centre_in(const Rect& part, const Rect& box) {
    const double x = (part[0] + part[2]) / 2, y = (part[1] + part[3]) / 2;
    return x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3];
}

// A shape filling a cell of its table reaches across most of the band of `lines` (from `low`
// to `high` without lines) that holds its middle, from `from` to `to`.
constexpr double kFilledBand = 0.8;

bool fills_cell(const std::vector<double>& lines, double low, double high, double from, double to) {
    const auto at = grid_band(lines, (from + to) / 2);
    if (!at)
        return false;
    const double band = lines.size() < 2 ? high - low : lines[*at + 1] - lines[*at];
    return to - from >= kFilledBand * band;
}

bool crosses_rule(const std::vector<double>& lines, double from, double to) {
    return std::ranges::any_of(
        lines, [&](double line) { return from < line - kOverRule && to > line + kOverRule; });
}

}  // namespace

std::optional<RuledGrid> ruled_table(const Rect& box, std::span<const Rect> paths,
                                     const std::vector<TextRun>& runs) {
    std::vector<Rect> text;
    for (const TextRun& run : runs)
        for (const Rect& piece : text_pieces(run))
            if (centre_in(piece, box))
                text.push_back(piece);
    std::vector<std::pair<double, double>> across, down;
    std::vector<Rect> shapes;
    for (const Rect& p : paths) {
        if (!within_table(p, box))
            continue;
        if (rule_height(p) <= kRuleThickness && rule_width(p) > kRuleThickness)
            across.emplace_back((p[1] + p[3]) / 2, rule_width(p));
        else if (rule_width(p) <= kRuleThickness && rule_height(p) > kRuleThickness)
            down.emplace_back((p[0] + p[2]) / 2, rule_height(p));
        else if (rule_width(p) > kRuleThickness && rule_height(p) > kRuleThickness)
            shapes.push_back(p);
    }
    RuledGrid grid{grid_lines(across, kAcross * rule_width(box)),
                   grid_lines(down, kAcross * rule_height(box)), box};
    if (grid.rows.size() < 3 && grid.columns.size() < 3)
        return std::nullopt;
    // A shape holding text fills its cell (a shaded head row, a cell drawn as a box); one set
    // in a cell around its text (a marked point of a plot's grid, a diagram's node) is a
    // drawing's. Shapes holding none may shade a few empty cells.
    double empty = 0;
    for (const Rect& p : shapes) {
        if (std::ranges::none_of(text, [&](const Rect& t) { return centre_in(t, p); })) {
            empty += rule_width(p) * rule_height(p);
            continue;
        }
        if (!fills_cell(grid.columns, box[0], box[2], p[0], p[2]) ||
            !fills_cell(grid.rows, box[1], box[3], p[1], p[3]))
            return std::nullopt;
    }
    if (empty > kShapesWithoutText * rule_width(box) * rule_height(box))
        return std::nullopt;
    const std::size_t row_count = grid.rows.size() < 2 ? 1 : grid.rows.size() - 1;
    const std::size_t column_count = grid.columns.size() < 2 ? 1 : grid.columns.size() - 1;
    std::vector<bool> filled(row_count * column_count, false);
    for (const Rect& t : text) {
        if (crosses_rule(grid.columns, t[0], t[2]) || crosses_rule(grid.rows, t[1], t[3]))
            return std::nullopt;
        const auto row = grid_band(grid.rows, (t[1] + t[3]) / 2);
        const auto column = grid_band(grid.columns, (t[0] + t[2]) / 2);
        if (row && column)
            filled[*row * column_count + *column] = true;
    }
    const auto cells = static_cast<double>(filled.size());
    const auto with_text = static_cast<double>(std::ranges::count(filled, true));
    if (filled.size() < 4 || with_text < kFilledCells * cells)
        return std::nullopt;
    return grid;
}

void read_row_by_row(const RuledGrid& grid, std::vector<TextRun>& runs) {
    struct Line {
        std::size_t row = 0, column = 0;
        double top = 0, left = 0;
    };
    std::map<std::uint32_t, Line> table;  // the table's lines by their number
    std::set<std::uint32_t> numbers;      // every line's
    for (const TextRun& run : runs) {
        if (run.line == 0)
            continue;
        numbers.insert(run.line);
        if (!centre_in(Rect{run.x0, run.y0, run.x1, run.y1}, grid.box))
            continue;
        auto [at, fresh] = table.try_emplace(run.line);
        Line& line = at->second;
        if (fresh) {
            // Rows are counted from the top, the rules' places from the bottom.
            const auto row = grid_band(grid.rows, (run.y0 + run.y1) / 2);
            line = Line{row ? grid.rows.size() - *row : 0,
                        grid_band(grid.columns, (run.x0 + run.x1) / 2).value_or(0), run.y1, run.x0};
        }
        line.left = std::min(line.left, run.x0);
    }
    if (table.empty())
        return;
    std::vector<std::uint32_t> rows_read;
    for (const auto& [number, line] : table)
        rows_read.push_back(number);
    std::ranges::stable_sort(rows_read, [&](std::uint32_t a, std::uint32_t b) {
        const Line& p = table.at(a);
        const Line& q = table.at(b);
        if (p.row != q.row)
            return p.row < q.row;
        if (p.column != q.column)
            return p.column < q.column;
        if (p.top != q.top)
            return p.top > q.top;
        return p.left < q.left;
    });
    // The table is read where its first line was, whole; the lines the extraction read between
    // its columns (the text under it) come after it.
    std::vector<std::uint32_t> order;
    for (const std::uint32_t number : numbers) {
        if (!table.contains(number))
            order.push_back(number);
        else if (number == table.begin()->first)
            order.insert(order.end(), rows_read.begin(), rows_read.end());
    }
    std::map<std::uint32_t, std::uint32_t> renumbered;
    auto fresh = numbers.begin();
    for (const std::uint32_t number : order)
        renumbered[number] = *fresh++;
    std::vector<std::size_t> places;
    std::vector<TextRun> read;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].line == 0)
            continue;
        places.push_back(i);
        read.push_back(std::move(runs[i]));
        read.back().line = renumbered.at(read.back().line);
    }
    std::ranges::stable_sort(read, {}, &TextRun::line);
    for (std::size_t k = 0; k < places.size(); ++k)
        runs[places[k]] = std::move(read[k]);
}

}  // namespace folionix::engine::office
