// Highlight boxes, rubber bands and the text they yield.
#include <algorithm>
#include <cmath>

#include "render/float_order.hpp"
#include "render/page_text.hpp"
#include "render/unicode.hpp"

namespace folionix::render {

namespace {

// A box still growing over neighbouring characters of one line. `last` is the index of the newest
// character in it, so another joins only when its index is last + 1 and its line number is the
// same.
struct RunBox {
    Box box;
    std::uint32_t line;
    std::size_t last;
};

// Adds character a to the boxes: it extends the last box when it continues that box's run.
void add_to_runs(std::vector<RunBox>& runs, const PageChar& c, std::uint32_t line, std::size_t a) {
    if (!runs.empty() && runs.back().line == line && runs.back().last + 1 == a) {
        runs.back().box = box_union(runs.back().box, c.rect);
        runs.back().last = a;
        return;
    }
    runs.push_back(RunBox{c.rect, line, a});
}

std::vector<Box> boxes_of(const std::vector<RunBox>& runs) {
    std::vector<Box> out;
    out.reserve(runs.size());
    for (const auto& r : runs) {
        out.push_back(r.box);
    }
    return out;
}

float centre_x(const Box& b) {
    return (b.x0 + b.x1) / 2;
}

float centre_y(const Box& b) {
    return (b.y0 + b.y1) / 2;
}

}  // namespace

// The range is half open and is cut short where chars or lines runs out; start at or past end
// gives an empty list. Consecutive characters with line numbers 0, 0, 1 give two boxes, one per
// line.
std::vector<Box> PageText::range_rects(std::size_t start, std::size_t end) const {
    std::vector<RunBox> runs;
    for (std::size_t a = start; a < end && a < chars.size() && a < lines.size(); ++a) {
        add_to_runs(runs, chars[a], lines[a], a);
    }
    return boxes_of(runs);
}

// Indices are taken in the order given: 3, 4, 7 on one line make two boxes, for the gap breaks the
// run. An index out of range ends the walk, and the boxes built so far are returned.
std::vector<Box> PageText::selection_rects(std::span<const std::size_t> indices) const {
    std::vector<RunBox> runs;
    for (std::size_t a : indices) {
        if (a >= chars.size() || a >= lines.size()) {
            break;
        }
        add_to_runs(runs, chars[a], lines[a], a);
    }
    return boxes_of(runs);
}

std::vector<std::size_t> PageText::chars_in_rect(Point a, Point b) const {
    // A NaN coordinate gives way to the other corner's. If both are NaN the bound is NaN too, the
    // comparisons below fail and nothing is picked.
    auto pick = [](float p, float q, bool smaller) {
        if (std::isnan(p)) {
            return q;
        }
        if (std::isnan(q)) {
            return p;
        }
        return smaller ? std::min(p, q) : std::max(p, q);
    };
    const float xmin = pick(a.x, b.x, true);
    const float xmax = pick(a.x, b.x, false);
    const float ymin = pick(a.y, b.y, true);
    const float ymax = pick(a.y, b.y, false);
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const float cx = centre_x(chars[i].rect);
        const float cy = centre_y(chars[i].rect);
        // The centre decides, edges included: a character spanning x 10 to 20 is picked by a band
        // starting at 15, not by one starting at 16.
        if (xmin <= cx && cx <= xmax && ymin <= cy && cy <= ymax) {
            out.push_back(i);
        }
    }
    return out;
}

std::string PageText::text_range(std::size_t start, std::size_t end) const {
    std::string out;
    for (std::size_t i = start; i < end && i < chars.size(); ++i) {
        // The first character gets no separator, so a range that starts on a new line doesn't open
        // with a line break. This also keeps i - 1 from wrapping below zero.
        if (i != start) {
            // A line change wins over a space, so two characters are parted by one separator at
            // most.
            const bool new_line = i < lines.size() && lines[i] != lines[i - 1];
            if (new_line) {
                out += '\n';
            } else if (i < space_before.size() && space_before[i]) {
                out += ' ';
            }
        }
        out += chars[i].text;
    }
    return out;
}

std::string PageText::text_of_chars(std::span<const std::size_t> indices) const {
    std::string out;
    std::optional<std::size_t> previous;
    for (std::size_t i : indices) {
        if (i >= chars.size()) {
            continue;
        }
        if (previous) {
            const bool spaced = i < space_before.size() && space_before[i];
            // A jump in the indices counts as a gap: 4, 5, 9 puts a space before 9 even where
            // space_before has none.
            if (i != *previous + 1 || spaced) {
                out += ' ';
            }
        }
        out += chars[i].text;
        previous = i;
    }
    return out;
}

// Groups the indices into pieces of one line, gathers pieces at the same height into rows, then
// joins pieces with tabs and rows with line breaks. The result follows the place on the page, not
// the order of the indices, unless the text is rotated.
std::string PageText::selected_text(std::span<const std::size_t> indices) const {
    struct Piece {
        std::uint32_t line;
        std::vector<std::size_t> indices;
        Box box;
        bool right_to_left = false;
    };
    std::vector<Piece> pieces;
    bool rotated = false;
    for (std::size_t i : indices) {
        if (i >= chars.size() || i >= lines.size()) {
            continue;
        }
        // One slanted or vertical character switches the whole selection to the rotated path.
        rotated = rotated || std::fabs(chars[i].dir.y) > 0.15f;
        if (!pieces.empty() && pieces.back().line == lines[i]) {
            pieces.back().indices.push_back(i);
            pieces.back().box = box_union(pieces.back().box, chars[i].rect);
        } else {
            pieces.push_back(Piece{lines[i], {i}, chars[i].rect});
        }
    }
    auto join = [](const std::vector<std::string>& parts, char sep) {
        std::string out;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            if (k) {
                out += sep;
            }
            out += parts[k];
        }
        return out;
    };
    // Rows are found by height, which says little about the lines of rotated text, so here the
    // pieces keep the order of the indices, one to a line.
    if (rotated) {
        std::vector<std::string> texts;
        for (const auto& p : pieces) {
            texts.push_back(text_of_chars(p.indices));
        }
        return join(texts, '\n');
    }
    for (auto& p : pieces) {
        p.right_to_left = std::any_of(p.indices.begin(), p.indices.end(), [&](std::size_t i) {
            return has_right_to_left(chars[i].text);
        });
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return total_less(centre_y(a.box), centre_y(b.box));
    });
    // Rows point into `pieces`, so from here on that vector must not grow or be sorted again.
    std::vector<std::vector<Piece*>> rows;
    std::vector<Box> row_bounds;
    for (auto& p : pieces) {
        const float cy = centre_y(p.box);
        // A row keeps the box of its first piece and doesn't grow with later ones. With a first
        // piece from y 100 to 112, a centre at 110 joins and one at 113 starts a new row. Testing
        // the last row is enough because the pieces are sorted by centre.
        if (!rows.empty() && row_bounds.back().y0 <= cy && cy <= row_bounds.back().y1) {
            rows.back().push_back(&p);
        } else {
            rows.push_back({&p});
            row_bounds.push_back(p.box);
        }
    }
    std::vector<std::string> row_texts;
    for (auto& row : rows) {
        // A row runs from right to left only when each of its pieces holds such a character; a
        // mixed row is ordered from left to right.
        const bool rtl = std::all_of(row.begin(), row.end(),
                                     [](const Piece* p) { return p->right_to_left; });
        std::stable_sort(row.begin(), row.end(), [rtl](const Piece* a, const Piece* b) {
            return rtl ? total_less(b->box.x0, a->box.x0) : total_less(a->box.x0, b->box.x0);
        });
        std::vector<std::string> texts;
        for (const Piece* p : row) {
            texts.push_back(text_of_chars(p->indices));
        }
        row_texts.push_back(join(texts, '\t'));
    }
    return join(row_texts, '\n');
}

// Both ends of the returned pair are inclusive. The character at i is not tested itself, so a
// white-space character still gives a range that holds at least i.
std::optional<std::pair<std::size_t, std::size_t>> PageText::word_range(std::size_t i) const {
    if (i >= chars.size()) {
        return std::nullopt;
    }
    std::size_t first = i;
    // space_before[first] tells of the gap between first - 1 and first. For the characters a, b,
    // c, d with a space before c, starting at d stops with first at c.
    while (first > 0 && first < space_before.size() && !space_before[first] &&
           lines[first - 1] == lines[first] && has_non_white_space(chars[first - 1].text)) {
        --first;
    }
    std::size_t last = i;
    // Going forward, the gap is recorded at the next character, hence last + 1.
    while (last + 1 < space_before.size() && last + 1 < chars.size() && !space_before[last + 1] &&
           lines[last] == lines[last + 1] && has_non_white_space(chars[last + 1].text)) {
        ++last;
    }
    return std::pair{first, last};
}

std::optional<std::size_t> PageText::nearest_char(Point p) const {
    std::optional<std::size_t> best;
    std::uint32_t best_key = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const Box& r = chars[i].rect;
        const float dx = p.x < r.x0 ? r.x0 - p.x : (p.x > r.x1 ? p.x - r.x1 : 0.0f);
        const float dy = p.y < r.y0 ? r.y0 - p.y : (p.y > r.y1 ? p.y - r.y1 : 0.0f);
        // Vertical distance weighs three times as much, which favours the line the point is on: a
        // character 10 to the side costs 10, one 4 below costs 12. A point inside a box costs 0,
        // and on a tie the lower index stays.
        const std::uint32_t key = total_order_key(dx + 3 * dy);
        if (!best || key < best_key) {
            best = i;
            best_key = key;
        }
    }
    return best;
}

std::array<QuadPoint, 4> quad_points_for_rect(const PageGeometry& page, const Box& rect) {
    // The floor keeps the divisions in `map` from dividing by zero on an empty page.
    const double w = std::max(static_cast<double>(page.shown_width), 0.001);
    const double h = std::max(static_cast<double>(page.shown_height), 0.001);
    const double bx0 = page.page_box.x0;
    const double by1 = page.page_box.y1;
    const double bw = static_cast<double>(page.page_box.x1) - bx0;
    const double bh = by1 - static_cast<double>(page.page_box.y0);
    // Turns a point of the shown page, y downwards, into page box coordinates, y upwards. With a
    // page box of 600 by 800 at the origin and no rotation, (60, 80) becomes (60, 720). At
    // rotation 90 the page is shown 800 by 600, and (80, 60) becomes (60, 80).
    auto map = [&](double u, double v) {
        const double fu = u / w;
        const double fv = v / h;
        switch (page.rotation) {
            case 90:
                return QuadPoint{bx0 + fv * bw, by1 - (1 - fu) * bh};
            case 180:
                return QuadPoint{bx0 + (1 - fu) * bw, by1 - (1 - fv) * bh};
            case 270:
                return QuadPoint{bx0 + (1 - fv) * bw, by1 - fu * bh};
            default:
                return QuadPoint{bx0 + fu * bw, by1 - fv * bh};
        }
    };
    // The corners go top left, top right, bottom left, bottom right as shown, not around the
    // outline.
    return {map(rect.x0, rect.y0), map(rect.x1, rect.y0), map(rect.x0, rect.y1),
            map(rect.x1, rect.y1)};
}

std::array<QuadPoint, 4> PageText::char_quad(const PageGeometry& page, const Box& rect) const {
    return quad_points_for_rect(page, rect);
}

}  // namespace folionix::render
