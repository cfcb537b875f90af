#include "engine/office/reading_order_runs.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "base/ligatures.hpp"
#include "edit/text/list_marker.hpp"
#include "engine/office/export_office.hpp"

namespace folionix::engine::office {
namespace {

struct Style {
    double font_size = 0;
    Rgb color{};
    double angle = 0;
    bool bold = false;
    bool italic = false;
    bool invisible = false;
    std::string typeface;

    bool same_look(const Style& other) const {
        return font_size == other.font_size && color == other.color && angle == other.angle &&
               bold == other.bold && italic == other.italic && typeface == other.typeface;
    }
};

struct StyledBox {
    std::array<double, 4> box;  // on the displayed page, y up
    Style style;
};

// The smallest styled block holding the point: a bold word set apart from its paragraph
// lies inside the paragraph's box and is the one that styles its letters.
const StyledBox* style_at(const std::vector<StyledBox>& boxes, double x, double y) {
    const StyledBox* best = nullptr;
    double best_area = std::numeric_limits<double>::infinity();
    for (const StyledBox& b : boxes) {
        if (x < b.box[0] || x > b.box[2] || y < b.box[1] || y > b.box[3]) continue;
        const double area = (b.box[2] - b.box[0]) * (b.box[3] - b.box[1]);
        if (area < best_area) {
            best = &b;
            best_area = area;
        }
    }
    return best;
}

// A character's letters, a ligature's spelled out, as they go into its run's text.
std::string_view letters_of(const render::PageChar& c) {
    const std::string_view ligature = base::ligature_letters(c.text);
    return ligature.empty() ? std::string_view(c.text) : ligature;
}

// What a character adds to its line's text: a word space before it, then its letters.
std::size_t spelled_size(const render::PageText& text, std::size_t i) {
    const render::PageChar& c = text.chars[i];
    return (text.space_before[i] ? 1 : 0) + (c.text == " " ? 1 : letters_of(c).size());
}

// Where the list marker that the extraction's line starting at character `from` opens with
// ends, counted as `spelled_size` counts; 0 when the line opens no list item. A marker is a few
// characters, so the line's start is enough.
std::size_t marker_end(const render::PageText& text, std::size_t from, std::size_t count) {
    std::string start;
    for (std::size_t j = from; j < count && text.lines[j] == text.lines[from] && start.size() < 32;
         ++j) {
        if (text.space_before[j]) start += ' ';
        start += text.chars[j].text == " " ? std::string_view(" ") : letters_of(text.chars[j]);
    }
    return edit::list_marker_end(start);
}

// More than an em between two letters of an upright line: even a justified line's stretched
// word spaces stay well under that, the gap between two cells of a table row seldom does.
bool wide_gap(const TextRun& run, double previous_x1, double x0) {
    return run.angle == 0 && x0 - previous_x1 > run.font_size;
}

// A fixed-pitch line sets its letters a pitch apart, so a gap of half a letter between two of
// them is a space: the extraction leaves it out where the line has no other gap to weigh it
// against ("6 }", the last line of a numbered listing).
bool fixed_pitch_space(const TextRun& run, double previous_x0, double previous_x1, double x0) {
    const double letter = previous_x1 - previous_x0;
    return run.typeface == "Courier New" && run.angle == 0 && letter > 0 &&
           x0 - previous_x1 >= 0.5 * letter;
}

}  // namespace

std::vector<TextRun> reading_order_runs(const render::PageText& text,
                                        const std::vector<edit::TextBlock>& styles,
                                        const PageInfo& page, double shown_height) {
    std::vector<StyledBox> boxes;
    boxes.reserve(styles.size());
    for (const edit::TextBlock& block : styles)
        boxes.push_back({displayed_box(page, block.bounds),
                         Style{block.font_size * page_scale(page),
                               {block.fill_colour[0], block.fill_colour[1], block.fill_colour[2]},
                               block.angle - page.rotation, name_style(block.font_name).bold,
                               name_style(block.font_name).italic,
                               block.invisible, standard_typeface(block.font_name, block.font_flags)}});

    std::vector<TextRun> runs;
    std::optional<std::uint32_t> open_line;  // the extraction's line of the last run
    std::uint32_t line_number = 0;
    bool pending_space = false;
    // Where a list item's text starts after its marker, so that an item of a single line has a
    // hang to be compared with.
    std::size_t marker = 0;   // where the open line's list marker ends, 0 for none
    std::size_t spelled = 0;  // how much of the open line's text the characters so far spell
    double previous_x0 = 0;   // where the last character put into a run starts
    double previous_x1 = 0;   // and where it ends
    const std::size_t count = std::min({text.chars.size(), text.lines.size(), text.space_before.size()});
    for (std::size_t i = 0; i < count; ++i) {
        const render::PageChar& c = text.chars[i];
        const double x0 = c.rect.x0, x1 = c.rect.x1;
        const double y0 = shown_height - c.rect.y1, y1 = shown_height - c.rect.y0;
        const bool new_line = !open_line || *open_line != text.lines[i];
        if (new_line) {
            open_line = text.lines[i];
            ++line_number;
            pending_space = false;
            marker = marker_end(text, i, count);
            spelled = 0;
        }
        if (text.space_before[i]) pending_space = true;
        const std::size_t starts_at = spelled + (text.space_before[i] ? 1 : 0);
        spelled += spelled_size(text, i);
        if (c.text.empty() || c.text == " ") {
            pending_space = pending_space || c.text == " ";
            continue;
        }
        Style style;
        if (const StyledBox* found = style_at(boxes, (x0 + x1) / 2, (y0 + y1) / 2))
            style = found->style;
        else
            style.font_size = std::max(y1 - y0, 1.0);
        if (style.invisible) continue;
        // A ligature is set as its letters, as readers of the page give them: a reader's own
        // face may lack the ligature, and search and spelling see letters.
        const std::string_view letters = letters_of(c);
        const bool after_marker = marker != 0 && starts_at >= marker;
        if (after_marker) marker = 0;
        TextRun* last = runs.empty() ? nullptr : &runs.back();
        const bool continues = last != nullptr && last->line == line_number &&
                               Style{last->font_size, last->color, last->angle, last->bold,
                                     last->italic, false, last->typeface}
                                   .same_look(style);
        if (!continues) {
            TextRun run;
            run.font_size = style.font_size;
            run.color = style.color;
            run.angle = style.angle;
            run.bold = style.bold;
            run.italic = style.italic;
            run.typeface = style.typeface;
            run.line = line_number;
            run.x0 = x0;
            run.x1 = x1;
            run.y0 = y0;
            run.y1 = y1;
            if (after_marker)
                run.item_text = x0;
            // A space between two styles on one line goes with the second piece.
            if (pending_space && last != nullptr && last->line == line_number) run.text = " ";
            run.text += letters;
            runs.push_back(std::move(run));
        } else {
            if (after_marker)
                last->item_text = x0;
            if (pending_space || fixed_pitch_space(*last, previous_x0, previous_x1, x0))
                last->text += ' ';
            if (wide_gap(*last, previous_x1, x0))
                last->wide_gaps.push_back({last->text.size(), previous_x1, x0});
            last->text += letters;
            last->x0 = std::min(last->x0, x0);
            last->x1 = std::max(last->x1, x1);
            last->y0 = std::min(last->y0, y0);
            last->y1 = std::max(last->y1, y1);
        }
        pending_space = false;
        previous_x0 = x0;
        previous_x1 = x1;
    }
    return runs;
}

}  // namespace folionix::engine::office
