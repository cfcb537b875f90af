#include "engine/output/form_rows.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "base/white_space.hpp"

namespace folionix::engine {
// Named apart: the library is compiled in unity batches.
namespace form_rows_parts {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

float mid(float a, float b) {
    return (a + b) / 2;
}

bool holds(const render::Box& box, const render::Box& c) {
    const float cx = mid(c.x0, c.x1), cy = mid(c.y0, c.y1);
    return cx >= box.x0 && cx <= box.x1 && cy >= box.y0 && cy <= box.y1;
}

// A character on the row of a field's box: either one's middle height lies in the other.
bool on_row(const render::Box& field, const render::Box& c) {
    const float cy = mid(c.y0, c.y1), fy = mid(field.y0, field.y1);
    return (cy >= field.y0 && cy <= field.y1) || (fy >= c.y0 && fy <= c.y1);
}

bool blank(const render::PageText& text, std::size_t i) {
    return base::trim_white_space(text.chars[i].text).empty();
}

// One character as it goes out: its index in the page text and whether a word space precedes.
struct Piece {
    std::size_t index = 0;
    bool space = false;
};
using OutLine = std::vector<Piece>;

// A line of the page's own text (no field's characters), with the values set beside it.
struct Line {
    std::vector<std::size_t> chars;
    std::vector<std::size_t> values;  // fields, by index
};

// Lines written together and where they sit (page space, y down).
struct Unit {
    std::vector<OutLine> lines;
    render::Box box{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
};

class Composer {
  public:
    Composer(const render::PageText& text, std::span<const FieldText> fields,
             const std::vector<std::vector<std::size_t>>& values)
        : text_(text), fields_(fields), values_(values) {}

    // The line with its values among its characters: each value before the first character
    // whose middle lies right of the value's box, its own line breaks kept.
    Unit compose(const Line& line) const {
        Unit unit;
        unit.lines.emplace_back();
        std::vector<std::size_t> pending = line.values;
        std::ranges::stable_sort(pending, {}, [&](std::size_t f) { return fields_[f].rect.x0; });
        auto next = pending.begin();
        bool space = false;
        for (std::size_t i = 0; i < line.chars.size(); ++i) {
            const render::Box& c = text_.chars[line.chars[i]].rect;
            for (; next != pending.end() && fields_[*next].rect.x0 < mid(c.x0, c.x1); ++next) {
                put_value(unit, *next);
                space = true;
            }
            // The blanks a label's line draws up to a box part words and nothing more.
            const bool own = i > 0 && text_.space_before[line.chars[i]] != 0;
            if (blank(text_, line.chars[i])) {
                space = true;
                continue;
            }
            put(unit, line.chars[i], space || own);
            space = false;
        }
        for (; next != pending.end(); ++next)
            put_value(unit, *next);
        return unit;
    }

  private:
    void put(Unit& unit, std::size_t index, bool space) const {
        unit.lines.back().push_back({index, space && !unit.lines.back().empty()});
        const render::Box& c = text_.chars[index].rect;
        unit.box = {std::min(unit.box.x0, c.x0), std::min(unit.box.y0, c.y0),
                    std::max(unit.box.x1, c.x1), std::max(unit.box.y1, c.y1)};
    }

    // A value goes on after what precedes it, parted by a word space; its further lines
    // follow as lines of their own.
    void put_value(Unit& unit, std::size_t field) const {
        // An appearance's blanks (the padding before its text) become word spaces.
        std::optional<std::uint32_t> line;
        bool space = true;
        for (const std::size_t i : values_[field]) {
            if (blank(text_, i)) {
                space = true;
                continue;
            }
            const bool broke = line && *line != text_.lines[i];
            if (broke)
                unit.lines.emplace_back();
            put(unit, i, !broke && (space || text_.space_before[i] != 0));
            line = text_.lines[i];
            space = false;
        }
    }

    const render::PageText& text_;
    std::span<const FieldText> fields_;
    const std::vector<std::vector<std::size_t>>& values_;
};

// The line that labels a field: the one nearest the box on its left on the box's row, else
// the nearest on its right.
std::size_t label_of(const render::PageText& text, const std::vector<Line>& lines,
                     const render::Box& field) {
    std::size_t left = kNone, right = kNone;
    float left_x = std::numeric_limits<float>::lowest();
    float right_x = std::numeric_limits<float>::max();
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (std::size_t i : lines[l].chars) {
            const render::Box& c = text.chars[i].rect;
            // Blanks drawn around a box label nothing.
            if (!on_row(field, c) || blank(text, i))
                continue;
            const float cx = mid(c.x0, c.x1);
            if (cx < field.x0 && c.x1 > left_x) {
                left = l;
                left_x = c.x1;
            } else if (cx > field.x1 && c.x0 < right_x) {
                right = l;
                right_x = c.x0;
            }
        }
    }
    return left != kNone ? left : right;
}

// Two boxes on one row: they overlap by more than half the lower one's height.
bool same_row(const render::Box& a, const render::Box& b) {
    const float overlap = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    return overlap > 0.5f * std::min(a.y1 - a.y0, b.y1 - b.y0);
}

// Top down; the units of one row from the left.
void sort_rows(std::vector<Unit>& units) {
    std::ranges::stable_sort(units, {}, [](const Unit& u) { return u.box.y0; });
    for (auto row = units.begin(); row != units.end();) {
        auto end = std::next(row);
        while (end != units.end() && same_row(row->box, end->box))
            ++end;
        std::stable_sort(row, end,
                         [](const Unit& a, const Unit& b) { return a.box.x0 < b.box.x0; });
        row = end;
    }
}

// Whether a line read on its own comes after a unit: it lies below it, or on its row further
// right.
bool comes_after(const Unit& line, const Unit& unit) {
    if (same_row(line.box, unit.box))
        return line.box.x0 > unit.box.x0;
    return line.box.y0 > unit.box.y0;
}

void append(render::PageText& out, const render::PageText& text, const OutLine& line,
            std::uint32_t number) {
    for (const Piece& piece : line) {
        out.chars.push_back(text.chars[piece.index]);
        out.lines.push_back(number);
        out.space_before.push_back(piece.space ? 1 : 0);
    }
}

}  // namespace form_rows_parts

render::PageText form_rows_in_order(const render::PageText& text,
                                    std::span<const FieldText> fields) {
    using namespace form_rows_parts;
    const std::size_t n =
        std::min({text.chars.size(), text.lines.size(), text.space_before.size()});
    std::vector<std::vector<std::size_t>> values(fields.size());
    std::vector<Line> lines;
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        const auto field = std::ranges::find_if(
            fields, [&](const FieldText& f) { return holds(f.rect, text.chars[i].rect); });
        if (field != fields.end()) {
            values[static_cast<std::size_t>(field - fields.begin())].push_back(i);
            any = true;
            continue;
        }
        if (lines.empty() || text.lines[lines.back().chars.back()] != text.lines[i])
            lines.emplace_back();
        lines.back().chars.push_back(i);
    }
    if (!any)
        return text;

    std::vector<std::size_t> alone;  // fields whose value has no label on its row
    // A field's label is read on its row even when the field shows nothing: a column of
    // labels is then read row by row with the boxes beside it.
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const std::size_t label = label_of(text, lines, fields[f].rect);
        if (label != kNone)
            lines[label].values.push_back(f);
        else if (!values[f].empty())
            alone.push_back(f);
    }
    const Composer composer(text, fields, values);
    std::vector<Unit> read;  // lines left where they were read, in reading order
    std::vector<Unit> moved;
    for (const Line& line : lines)
        (line.values.empty() ? read : moved).push_back(composer.compose(line));
    for (std::size_t f : alone)
        moved.push_back(composer.compose(Line{{}, {f}}));
    sort_rows(moved);

    // Which read line each moved unit goes before (read.size(): after them all).
    std::vector<std::vector<const Unit*>> before(read.size() + 1);
    for (const Unit& unit : moved) {
        std::size_t at = 0;
        while (at < read.size() && !comes_after(read[at], unit))
            ++at;
        before[at].push_back(&unit);
    }
    render::PageText out;
    std::uint32_t number = 0;
    for (std::size_t at = 0; at <= read.size(); ++at) {
        for (const Unit* unit : before[at])
            for (const OutLine& line : unit->lines)
                append(out, text, line, number++);
        if (at < read.size())
            for (const OutLine& line : read[at].lines)
                append(out, text, line, number++);
    }
    return out;
}

}  // namespace folionix::engine
