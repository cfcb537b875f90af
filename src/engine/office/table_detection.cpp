#include "engine/office/table_detection.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <set>

#include "base/white_space.hpp"

namespace folionix::engine::office {
namespace {

constexpr double kColumnSlack = 4;       // points a left edge may stray from its column
constexpr std::size_t kMaxColumns = 63;  // more columns than this is not a table
constexpr std::size_t kContinuationWindow = 64;

std::int64_t order_key(double value) {
    std::int64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits < 0 ? bits ^ std::numeric_limits<std::int64_t>::max() : bits;
}

double min_of(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b); }
double max_of(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b); }

bool share_line(const TextRun& a, const TextRun& b) {
    const double overlap = min_of(a.y1, b.y1) - max_of(a.y0, b.y0);
    return overlap > 0.5 * min_of(a.y1 - a.y0, b.y1 - b.y0);
}

// Whole lines of running text: the lines of two columns side by side line up like the cells
// of a table row, but a cell seldom holds this many words.
constexpr std::size_t kMaxCellWords = 8;

std::size_t word_count(std::string_view text) {
    std::size_t words = 0;
    bool in_word = false;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t';
        if (!blank && !in_word) ++words;
        in_word = !blank;
    }
    return words;
}

// Cells of one row follow each other when read; lines of two columns side by side are read a
// column at a time, far apart, though they line up like a row.
bool apart_in_reading(const TextRun& left, const TextRun& right) {
    if (left.line == 0 || right.line == 0) return false;
    return right.line < left.line || right.line > left.line + 1;
}

bool candidate(const TextRun& run) {
    return run.y1 - run.y0 <= 5 * run.font_size && !base::trim_white_space(run.text).empty() &&
           word_count(run.text) <= kMaxCellWords;
}

struct Group {
    double mean = 0;
    std::size_t count = 0;
};

// Sorted means merged: a value stays only when it lies past the slack from the last kept one.
std::vector<double> merged(std::vector<double> values) {
    std::stable_sort(values.begin(), values.end(),
                     [](double a, double b) { return order_key(a) < order_key(b); });
    std::vector<double> out;
    for (const double v : values)
        if (out.empty() || std::abs(v - out.back()) > kColumnSlack) out.push_back(v);
    return out;
}

using Row = std::vector<std::pair<std::size_t, std::size_t>>;  // (group, run)

}  // namespace

PageTables detect_tables(const std::vector<TextRun>& runs) {
    PageTables result;
    result.consumed.assign(runs.size(), false);

    // 1. Column groups by left edge.
    std::vector<std::pair<double, std::size_t>> lefts;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (candidate(runs[i])) lefts.emplace_back(runs[i].x0, i);
    std::stable_sort(lefts.begin(), lefts.end(),
                     [](const auto& a, const auto& b) { return order_key(a.first) < order_key(b.first); });
    std::vector<Group> groups;
    std::vector<std::vector<std::size_t>> members;
    for (const auto& [x0, run] : lefts) {
        if (!groups.empty() && std::abs(x0 - groups.back().mean) <= kColumnSlack) {
            Group& g = groups.back();
            g.mean = (x0 + g.mean * static_cast<double>(g.count)) / static_cast<double>(g.count + 1);
            ++g.count;
            members.back().push_back(run);
        } else {
            groups.push_back({x0, 1});
            members.push_back({run});
        }
    }
    std::vector<double> means;
    std::vector<std::optional<std::size_t>> group_of(runs.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].count < 2) continue;
        for (const std::size_t run : members[g]) group_of[run] = means.size();
        means.push_back(groups[g].mean);
    }
    if (means.size() < 2) return result;

    // 2. Rows, read from the top.
    std::vector<std::size_t> order(runs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (order_key(runs[a].y1) != order_key(runs[b].y1)) return order_key(runs[a].y1) > order_key(runs[b].y1);
        return order_key(runs[a].x0) < order_key(runs[b].x0);
    });
    std::vector<Row> rows;
    for (const std::size_t i : order) {
        if (!candidate(runs[i])) continue;
        const auto found = std::lower_bound(means.begin(), means.end(), runs[i].x0 - kColumnSlack);
        if (found == means.end() || std::abs(*found - runs[i].x0) > kColumnSlack) continue;
        const std::size_t group = static_cast<std::size_t>(found - means.begin());
        if (!rows.empty() && share_line(runs[i], runs[rows.back().front().second]))
            rows.back().emplace_back(group, i);
        else
            rows.push_back({{group, i}});
    }

    // 3. Runs that carry on a neighbour's text on the same line start no cell.
    std::vector<std::pair<double, std::size_t>> rights;
    for (std::size_t i = 0; i < runs.size(); ++i) rights.emplace_back(runs[i].x1, i);
    std::stable_sort(rights.begin(), rights.end(),
                     [](const auto& a, const auto& b) { return order_key(a.first) < order_key(b.first); });
    std::vector<bool> continuation(runs.size(), false);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const double from = runs[r].x0 - 0.5 * runs[r].font_size, to = runs[r].x0 + 1;
        auto it = std::lower_bound(rights.begin(), rights.end(), from,
                                   [](const auto& e, double v) { return order_key(e.first) < order_key(v); });
        for (std::size_t seen = 0; it != rights.end() && it->first <= to && seen < kContinuationWindow;
             ++it, ++seen)
            if (it->second != r && share_line(runs[it->second], runs[r])) {
                continuation[r] = true;
                break;
            }
    }

    // 4. Rows that look like table rows.
    const auto qualifies = [&](const Row& row) {
        std::vector<std::size_t> cells;
        for (const auto& [group, run] : row)
            if (!continuation[run]) cells.push_back(run);
        if (cells.empty()) return false;
        std::stable_sort(cells.begin(), cells.end(), [&](std::size_t a, std::size_t b) {
            return order_key(runs[a].x0) < order_key(runs[b].x0);
        });
        std::set<std::size_t> distinct;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (k > 0 && runs[cells[k]].x0 < runs[cells[k - 1]].x1 - kColumnSlack) return false;
            if (k > 0 && apart_in_reading(runs[cells[k - 1]], runs[cells[k]])) return false;
            distinct.insert(*group_of[cells[k]]);
        }
        return distinct.size() >= 2;
    };
    const auto row_columns = [&](std::size_t from, std::size_t to) {
        std::vector<double> values;
        for (std::size_t r = from; r < to; ++r)
            for (const auto& [group, run] : rows[r]) values.push_back(means[group]);
        return merged(values);
    };
    const auto spans_columns = [&](const TextRun& h, const std::vector<double>& starts) {
        const bool at_start = std::any_of(starts.begin(), starts.end(),
                                          [&](double c) { return std::abs(c - h.x0) <= kColumnSlack; });
        const bool across = std::any_of(starts.begin(), starts.end(), [&](double c) {
            return h.x0 + kColumnSlack < c && c < h.x1 - kColumnSlack;
        });
        return at_start && across;
    };

    // 5. and 6. Stretches of table rows become tables.
    for (std::size_t s = 0; s < rows.size();) {
        if (!qualifies(rows[s])) {
            ++s;
            continue;
        }
        std::size_t e = s;
        while (e < rows.size() && qualifies(rows[e])) ++e;
        const std::vector<double> starts = row_columns(s, e);
        std::size_t first = s, last = e;
        if (s > 0 && rows[s - 1].size() == 1 && spans_columns(runs[rows[s - 1].front().second], starts))
            first = s - 1;
        if (e < rows.size() && rows[e].size() == 1 && spans_columns(runs[rows[e].front().second], starts))
            last = e + 1;
        if (last - first >= 2) {
            std::set<std::size_t> table_runs;
            for (std::size_t r = first; r < last; ++r)
                for (const auto& [group, run] : rows[r]) table_runs.insert(run);
            std::vector<double> values;
            for (const std::size_t run : table_runs)
                if (group_of[run]) values.push_back(means[*group_of[run]]);
            const std::vector<double> columns = values.size() < 2 ? std::vector<double>{} : merged(values);
            const std::size_t count = columns.size();
            const std::size_t row_count = last - first;
            if (count >= 2 && count <= kMaxColumns && (count > 2 || row_count >= 3)) {
                Table table;
                table.columns = columns;
                table.x0 = columns.front();
                table.y0 = std::numeric_limits<double>::infinity();
                table.x1 = -std::numeric_limits<double>::infinity();
                table.y1 = -std::numeric_limits<double>::infinity();
                for (std::size_t r = first; r < last; ++r) {
                    std::vector<std::optional<TableCell>> slots(count);
                    for (const auto& [group, run] : rows[r]) {
                        const TextRun& t = runs[run];
                        std::optional<std::size_t> column;
                        for (std::size_t j = 0; j < count && !column; ++j)
                            if (std::abs(columns[j] - t.x0) <= kColumnSlack) column = j;
                        if (!column) continue;
                        std::uint64_t extra = 0;
                        for (std::size_t j = *column + 1; j < count; ++j)
                            if (columns[j] > t.x0 + kColumnSlack && columns[j] < t.x1 - kColumnSlack) ++extra;
                        const std::string text(base::trim_white_space(t.text));
                        if (!slots[*column])
                            slots[*column] = TableCell{text, t.font_size, t.color, 1 + extra, t.bold, t.italic};
                        else
                            slots[*column]->text += " " + text;
                        result.consumed[run] = true;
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
                        return std::any_of(cells.begin(), cells.end(), [](const TableCell& cell) { return cell.span >= 2; });
                    };
                    while (!cells.empty() && cells.back().text.empty() && wide()) cells.pop_back();
                    table.rows.push_back(std::move(cells));
                }
                for (const std::size_t run : table_runs) {
                    table.y0 = min_of(table.y0, runs[run].y0);
                    table.x1 = max_of(table.x1, runs[run].x1 + kColumnSlack);
                    table.y1 = max_of(table.y1, runs[run].y1);
                }
                result.tables.push_back(std::move(table));
            }
        }
        s = e;
    }
    return result;
}

}  // namespace folionix::engine::office
