// The styled paragraph rewrite: style ranges, chosen fonts, line feeds and paragraphs whose lines
// mix runs. Every character gets a font that can draw it; lines are broken and placed in the
// paragraph's area; each stretch of one run and one font becomes a text object of its own, and
// complex-script stretches are drawn glyph by glyph from the shaped source face. This file holds
// the request's checks, where each line goes and the rewrite of the page's content; the layout,
// the drawing of a group, the justified line's gaps and the runs' widths are in the styled_*
// files beside it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <tuple>

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "edit/page_object.hpp"
#include "edit/text/operation_rewrites.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/drawn_object_boxes.hpp"
#include "edit/text/duplicate_runs.hpp"
#include "edit/text/invisible_cover.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/paragraph_layout.hpp"
#include "edit/text/placed_letter_spacing.hpp"
#include "edit/text/reset_line_start.hpp"
#include "edit/text/rtl_order.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/source_shaping.hpp"
#include "edit/text/stretched_spaces.hpp"
#include "edit/text/styled_emitter.hpp"
#include "edit/text/styled_layout.hpp"
#include "edit/text/styled_line_gaps.hpp"
#include "edit/text/styled_paragraph.hpp"
#include "edit/text/styled_refusals.hpp"
#include "edit/text/styled_run_widths.hpp"
#include "edit/text/text_diff.hpp"
#include "edit/text/text_encoder.hpp"
#include "edit/text/text_state_restatement.hpp"
#include "edit/text/word_gap_rules.hpp"
#include "edit/text/wrap_lines.hpp"
#include "fonts/shaped_subset.hpp"
#include "fonts/unicode_cmap.hpp"
#include "pages/page_geometry.hpp"
#include "spelling/hyphenation.hpp"

namespace folionix::edit {
namespace {


Error ranges_error() {
    return Error::message(
        "text style ranges must be disjoint UTF-8 boundaries with finite formatting (at most "
        "1024 ranges)");
}

bool finite_rgb(const Rgb& c) {
    return std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]);
}

bool on_boundary(std::string_view text, std::size_t at) {
    return at == 0 || at == text.size() ||
           (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80);
}

// The ranges sorted by start (equal starts keep their order), or the refusal.
Result<std::vector<const StyleRange*>> checked_ranges(const std::vector<StyleRange>& given,
                                                      std::string_view text) {
    if (given.size() > kMaxStyleRanges)
        return std::unexpected(ranges_error());
    std::vector<const StyleRange*> ranges;
    for (const StyleRange& r : given)
        ranges.push_back(&r);
    std::ranges::stable_sort(ranges, {}, &StyleRange::start);
    std::size_t previous_end = 0;
    for (const StyleRange* r : ranges) {
        const bool colour_ok =
            !r->color || std::ranges::all_of(*r->color, [](double c) { return c >= 0 && c <= 1; });
        const bool ok = r->start < r->end && r->end <= text.size() && on_boundary(text, r->start) &&
                        on_boundary(text, r->end) &&
                        (!r->font_size || (*r->font_size > 0 && *r->font_size <= 14400)) &&
                        (!r->char_spacing || std::isfinite(*r->char_spacing)) &&
                        (!r->horizontal_scale || std::isfinite(*r->horizontal_scale)) &&
                        colour_ok && r->start >= previous_end;
        if (!ok)
            return std::unexpected(ranges_error());
        previous_end = r->end;
    }
    return ranges;
}

Result<void> check_paragraph_numbers(const ParagraphStyle& request) {
    const auto finite = [](const std::optional<double>& v) { return !v || std::isfinite(*v); };
    if (!finite(request.font_size) || !finite(request.line_spacing) ||
        !finite(request.char_spacing) || !finite(request.horizontal_scale) ||
        !finite(request.width) || (request.color && !finite_rgb(*request.color)))
        return std::unexpected(
            Error::message("the paragraph's formatting must use finite numbers"));
    if (request.offset &&
        (!std::isfinite(request.offset->first) || !std::isfinite(request.offset->second)))
        return std::unexpected(Error::message("the paragraph's position and width must be finite"));
    return {};
}

// The text is set as its runs draw it: no size, spacing, scaling, face or style of its own.
bool keeps_run_look(const ParagraphStyle& r) {
    return !r.font_size && !r.char_spacing && !r.horizontal_scale && r.ranges.empty() &&
           !r.font_resource && !r.standard_font && !r.bold;
}

// Of a justified line's length, the most its word spaces make up for.
constexpr double kMaxJustifyShortfall = 0.25;

// How far a line kept in place may reach from its start when it ends short of the paragraph's
// edge beside other text or a drawing (a box the paragraph flows around): to half a size before
// that. None when nothing stands beside it.
std::optional<double> room_beside(const Box& line, const TextBlock& block,
                                  const std::vector<TextRun>& runs,
                                  const std::vector<Box>& drawings, double size) {
    if (line[2] >= block.bounds[2] - size)
        return std::nullopt;
    const auto beside = [&](const Box& b) {
        return b[0] >= line[2] - 0.5 && b[1] < line[3] && b[3] > line[1];
    };
    const std::set<std::size_t> mine(block.runs.begin(), block.runs.end());
    std::optional<double> stop;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!mine.contains(i) && runs[i].state.render_mode != 3 && beside(runs[i].bounds))
            stop = std::min(stop.value_or(runs[i].bounds[0]), runs[i].bounds[0]);
    }
    for (const Box& b : drawings) {
        if (beside(b))
            stop = std::min(stop.value_or(b[0]), b[0]);
    }
    if (!stop)
        return std::nullopt;
    return *stop - 0.5 * size - line[0];
}

}  // namespace

namespace styled {
namespace {

bool right_to_left_line(const std::vector<TextRun>& runs, const std::vector<std::size_t>& line) {
    std::string text;
    for (const std::size_t i : line) {
        if (i < runs.size())
            text += runs[i].text;
    }
    return rtl_majority(text);
}

// The room the paragraph's lines are broken in: its own width, or for a paragraph of one line,
// an invisible one or a centred one, what the page leaves it beside its margins.
double paragraph_width(const cos::Document& document, const PageText& page, const TextBlock& block,
                       const ParagraphStyle& request, bool centred) {
    const double dx = request.offset ? request.offset->first : 0;
    double width = block.bounds[2] - block.bounds[0];
    if (request.width) {
        width = *request.width;
    } else if (block.invisible || block.lines.size() == 1 || centred) {
        const geom::Rect crop = pages::crop_box(page.page.dict, document);
        const double middle = (block.bounds[0] + block.bounds[2]) / 2 + dx;
        const double room = centred
                                ? 2 * std::min(middle - (crop.x0 + 36), crop.x1 - 36 - middle)
                                : crop.x1 - 36 - (block.bounds[0] + dx);
        width = std::max(room, width);
    }
    return std::min(14400.0, std::max(1.0, width));
}

// The paragraph's lines as broken, and where each line set in place starts.
struct BrokenLines {
    std::vector<StyledLine> lines;
    std::vector<double> starts;
};

// Breaks the text into lines. Lines kept in place (`limited`) start where their old lines
// started: an indented one has that much less room, and one beside a box the paragraph flows
// around reaches no further than before it.
Result<BrokenLines> break_paragraph(const TextRegion& layout, const PageText& page,
                                    const TextBlock& block, const std::vector<TextRun>& runs,
                                    const std::string& text,
                                    const std::vector<Placement>& placements,
                                    const RewriteHints& hints, double width, bool centred,
                                    bool limited, double first_indent) {
    const TextRun& first = runs[block.runs.front()];
    const std::vector<Box> drawings =
        limited ? drawn_object_boxes(page.operations) : std::vector<Box>{};
    std::vector<double> old_starts;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const auto extent = runs_bounds(runs, block.lines[i]);
        old_starts.push_back(extent ? (*extent)[0] : block.bounds[0]);
    }
    const auto limits_from = [&](const std::vector<double>& starts) {
        std::vector<double> limits;
        for (std::size_t i = 0; limited && i < block.lines.size(); ++i) {
            const auto extent = runs_bounds(runs, block.lines[i]);
            // A right-to-left line starts at its right end: a short last line stands flush
            // right with the others and has their room.
            const double indent = !extent || centred ? 0
                                  : right_to_left_line(runs, block.lines[i])
                                      ? std::max(0.0, block.bounds[2] - (*extent)[2])
                                      : std::max(0.0, starts[i] - block.bounds[0]);
            double limit = width - indent;
            if (extent) {
                if (const auto room = room_beside(*extent, block, runs, drawings, first.font_size))
                    limit = std::min(limit, *room);
            }
            limits.push_back(limit + 0.5);
        }
        return limits;
    };
    // Where each line set in place starts, by the word it now starts with.
    const auto starts_of = [&](const std::vector<StyledLine>& set) {
        std::vector<double> starts = old_starts;
        for (std::size_t i = 0; i < set.size() && i < starts.size(); ++i) {
            if (!set[i].placements.empty())
                starts[i] = reset_line_start(
                    block, runs, i, old_starts[i],
                    first_word_at(text, placements[set[i].placements.front()].start));
        }
        return starts;
    };
    std::vector<double> limits = limits_from(old_starts);
    if (!limited && first_indent > 0)
        limits = {width - first_indent + 0.5};
    std::vector<StyledLine> lines =
        FOLIONIX_TRY(layout.break_lines(width + 0.5, limits, hints.spaces_may_shrink));
    std::vector<double> starts = starts_of(lines);
    // A line that starts further left than it did has that much more room: broken again with
    // it, unless the words it then starts with would bring its old start back.
    if (limited && starts != old_starts) {
        std::vector<StyledLine> again = FOLIONIX_TRY(
            layout.break_lines(width + 0.5, limits_from(starts), hints.spaces_may_shrink));
        if (starts_of(again) == starts)
            lines = std::move(again);
        else
            starts = old_starts;
    }
    return BrokenLines{std::move(lines), std::move(starts)};
}

// Cuts each line into its groups and measures them; a shaped group's glyphs are embedded as a
// subset of their face.
Result<void> measure_lines(cos::Document& document, const TextRegion& layout, StyledFonts& fonts,
                           const std::string& text, const std::vector<Placement>& placements,
                           const RewriteHints& hints, std::vector<StyledLine>& lines) {
    for (StyledLine& line : lines) {
        std::string joined;
        for (const std::size_t i : line.placements)
            joined.append(text, placements[i].start, placements[i].length);
        line.groups = layout.groups_of(line.placements);
        // Words of one look from several of the page's runs are shaped together.
        if (fonts::needs_shaping(joined) && line.groups.size() > 1) {
            if (auto whole = layout.one_look_group(line.placements))
                line.groups = {std::move(*whole)};
        }
        if (fonts::needs_shaping(joined) && line.groups.size() > 1)
            return std::unexpected(Error::message(
                "contextual/bidi text across font or style boundaries needs a uniform full-face "
                "row; mixed contextual runs are not yet supported"));
        for (Group& group : line.groups) {
            group.width = FOLIONIX_TRY(layout.measure_group(group));
            line.width += group.width;
            if (hints.spaces_may_shrink)
                FOLIONIX_TRY_VOID(layout.measure_room(group));
        }
    }
    for (StyledLine& line : lines) {
        for (Group& group : line.groups) {
            if (!group.shaped)
                continue;
            auto subset =
                fonts::embed_shaped_subset(document, fonts.dict, group.shaped->program,
                                           group.shaped->font_name, group.shaped->row.glyphs);
            if (!subset)
                return std::unexpected(Error::message(subset.error().to_string()));
            group.subset = std::move(*subset);
        }
    }
    return {};
}

// The placements drawn by their own fonts: a shaped group's letters, those the fallback glyphs
// would have drawn among them, are drawn by its face's glyphs. Fallback fonts added for this
// edit that none of them uses leave the page's resources (`page_fonts`, those it had before),
// so that neither a reader nor the caller's note finds them.
std::vector<Placement> placements_drawn_alone(StyledFonts& fonts, const cos::Dictionary& page_fonts,
                                              const std::vector<StyledLine>& lines,
                                              const std::vector<Placement>& placements) {
    std::vector<Placement> out;
    for (const StyledLine& line : lines) {
        for (const Group& group : line.groups) {
            for (std::size_t i = group.first; !group.shaped && i < group.last; ++i)
                out.push_back(placements[i]);
        }
    }
    for (const std::string& name : fonts.fallback_names) {
        if (page_fonts.get(name) == nullptr &&
            std::ranges::none_of(out, [&](const Placement& p) { return p.font == name; }))
            fonts.dict.remove(name);
    }
    return out;
}

// Where each line goes: its start by the alignment, its baseline the old line's or one pitch
// below the line before.
void place_lines(std::vector<StyledLine>& lines, const std::vector<double>& starts,
                 const TextBlock& block, const std::vector<TextRun>& runs,
                 const ParagraphStyle& request, ParagraphAlign align, double width,
                 bool keep_placement, double first_indent) {
    const TextRun& first = runs[block.runs.front()];
    const double pitch = paragraph_line_spacing(block.lines, runs).value_or(1.5 * first.font_size);
    const double factor = std::clamp(request.line_spacing.value_or(1.5), 0.5, 5.0);
    const bool free_spacing = !request.font_size && !request.line_spacing;
    double baseline = first.origin[1];
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool has_block_line =
            i < block.lines.size() && !block.lines[i].empty() && block.lines[i][0] < runs.size();
        const TextRun& source = has_block_line ? runs[block.lines[i][0]] : first;
        if (free_spacing && has_block_line)
            baseline = source.origin[1];
        const auto extent = i < block.lines.size() ? runs_bounds(runs, block.lines[i]) : std::nullopt;
        const Box box = extent.value_or(block.bounds);
        const double indent = i == 0 ? first_indent : 0;
        const double start = !keep_placement      ? block.bounds[0] + indent
                             : i < starts.size() ? starts[i]
                                                 : box[0];
        const double available = keep_placement ? box[2] - start : width - indent;
        double x = start;
        if (align == ParagraphAlign::Right)
            x = start + (available - lines[i].width);
        else if (align == ParagraphAlign::Center)
            x = start + (available - lines[i].width) / 2;
        lines[i].x = x;
        lines[i].y = baseline;
        baseline -= free_spacing ? pitch : request.font_size.value_or(source.font_size) * factor;
    }
}

// How a line's word spaces (and a CJK line's letters) are widened or narrowed to reach its
// edge: what each group's spaces take, and the share after each letter of a spread group.
struct LineStretch {
    std::vector<double> stretches;
    double letter_stretch = 0;
    LetterGaps gaps;
};

// The spacing the producer set the paragraph's ragged last line at, when it has one.
struct RaggedGap {
    bool has = false;
    double gap = 0;
};

LineStretch line_stretch(const StyledLine& line, const Emitter& emit, const ParagraphStyle& request,
                         const RewriteHints& hints, ParagraphAlign align, double edge,
                         bool final_written, const RaggedGap& ragged) {
    // A justified paragraph's lines but its last (and those a line feed ends) reach its
    // right edge by their word spaces.
    double stretch = 0;
    double letter_stretch = 0;
    LetterGaps gaps;
    const bool last = final_written && !hints.paragraph_continues;
    if (align == ParagraphAlign::Justify && !last && !line.hard_break) {
        double spaces = 0;
        for (const Group& group : line.groups)
            spaces += emit.stretchable_spaces(group);
        const double lacking = edge - (line.x + line.width);
        // A line far short of the edge (a long word went down) stays as it is set. The last
        // line written before more of the paragraph keeps the break it had: the next word
        // stays on the line below, so the edge can only be reached by its spaces, however
        // many words an edit took out of it.
        const bool kept_break = final_written && hints.paragraph_continues;
        const bool within = kept_break || lacking < kMaxJustifyShortfall * (edge - line.x);
        gaps = letter_gaps(line, emit);
        // CJK text, broken between characters, reaches the edge by the gaps between them.
        if (gaps.count > 0 && lacking > 0 && within)
            stretch = letter_stretch = lacking / gaps.count;
        else if (spaces > 0 && lacking > 0 && within)
            stretch = lacking / spaces;
    }
    std::vector<double> stretches(line.groups.size(), stretch);
    const std::optional<LineSpaces> spaces = line_spaces(line.groups, emit);
    // Words from several runs (carried from a looser line, a space before a word of another
    // face) take one word space: a justified line's share of what it lacks over their mean,
    // the paragraph's ragged last line the spacing its producer gave that line, as far as
    // the edge allows. Text given a size or face of its own keeps its spaces' proportions.
    const double room = edge - (line.x + line.width);
    if (spaces && align == ParagraphAlign::Justify && keeps_run_look(request)) {
        if (!last && !line.hard_break)
            stretches = stretches_to(*spaces, spaces->mean + stretch);
        else if (last && ragged.has && room >= 0)
            stretches = stretches_to(
                *spaces, std::min(ragged.gap, spaces->mean + room / spaces->total));
    }
    // A line that took its words by squeezing is narrowed back to the edge, last line too.
    const double over = -room;
    if (hints.spaces_may_shrink && over > 0 && spaces) {
        const std::vector<double> given = squeezes(line.groups, *spaces, over);
        if (std::ranges::any_of(given, [](double g) { return g > 0; })) {
            for (std::size_t g = 0; g < given.size(); ++g)
                stretches[g] = -given[g];
        }
    }
    return LineStretch{std::move(stretches), letter_stretch, std::move(gaps)};
}

// Draws every line's groups, moved by the request's offset.
Result<void> draw_lines(Ops& ops, const Emitter& emit, const std::vector<StyledLine>& lines,
                        const TextBlock& block, const std::vector<TextRun>& runs,
                        const ParagraphStyle& request, const RewriteHints& hints,
                        ParagraphAlign align, double edge, bool right_to_left) {
    // The spacing the producer set the paragraph's ragged last line at (a right-to-left one is
    // set flush right at its own spacing).
    const bool ragged_last_line = align == ParagraphAlign::Justify && !right_to_left &&
                                  !hints.paragraph_continues && !block.lines.empty();
    const std::optional<double> ragged_spacing = !ragged_last_line ? std::nullopt
                                                 : hints.last_line_spacing
                                                     ? hints.last_line_spacing
                                                     : last_line_spacing(block, runs);
    const RaggedGap ragged{ragged_spacing.has_value(), ragged_spacing.value_or(0)};
    const auto offset = request.offset.value_or(std::pair{0.0, 0.0});
    const auto moved = emit.to_user_vector(offset.first, offset.second);
    ops.push_back(styled_matrix_op("cm", {1, 0, 0, 1, moved[0], moved[1]}));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const StyledLine& line = lines[i];
        LineStretch set =
            line_stretch(line, emit, request, hints, align, edge, i + 1 == lines.size(), ragged);
        std::vector<double>& stretches = set.stretches;
        const double letter_stretch = set.letter_stretch;
        const LetterGaps& gaps = set.gaps;
        // A spread group's spaces have their share as the room after a character.
        const auto spread = [&](std::size_t g) { return g < gaps.spread.size() && gaps.spread[g]; };
        for (std::size_t g = 0; g < stretches.size(); ++g) {
            if (spread(g))
                stretches[g] -= letter_stretch;
        }
        double x = line.x;
        for (std::size_t g = 0; g < line.groups.size(); ++g)
            x += FOLIONIX_TRY(emit.group(ops, line.groups[g], x, line.y, stretches[g],
                                         spread(g) ? letter_stretch : 0));
    }
    return {};
}

// Takes out of `fonts` those this rewrite added that the new content never selects: a face
// embedded for a line's missing letters whose line was then shaped into subsets of its own.
void drop_unused_new_fonts(cos::Dictionary& fonts, const cos::Dictionary& page_fonts,
                           const Ops& ops) {
    std::set<std::string, std::less<>> selected;
    for (const content::Operation& op : ops) {
        if (op.op == "Tf" && !op.operands.empty()) {
            if (const auto name = op.operands.front().as_name())
                selected.emplace(*name);
        }
    }
    std::erase_if(fonts.entries(), [&](const cos::DictEntry& entry) {
        return !page_fonts.contains_key(entry.key) && !selected.contains(entry.key);
    });
}

// Puts the new content before the reference run's text object, or inside it when other text is
// drawn there first (the text object is then closed around the new content and reopened after
// it), takes the old runs out and stores the page's new content and fonts.
Result<void> write_page(cos::Document& document, const PageText& page, cos::Dictionary resources,
                        StyledFonts& fonts, const std::vector<TextRun>& runs,
                        const std::vector<const TextRun*>& replaced, const TextRun& reference,
                        Ops ops) {
    OperationSet removal = duplicate_run_operations(runs, replaced);
    extend_operation_set(removal, {}, replaced, {});
    FOLIONIX_TRY_VOID(check_clip_text(runs, removal));
    const std::size_t insert_at = place_beside_run(ops, reference, page.operations, removal);
    drop_unused_new_fonts(fonts.dict, dictionary_or_empty(document, resources.get("Font")), ops);

    const std::vector<cos::Bytes> streams =
        rewrite_insert_delete(page.joined, page.operations, insert_at, ops, removal);
    cos::Object contents = store_content_stream(document, page.items, streams);
    resources.set("Font", std::move(fonts.dict));
    cos::Object page_object = FOLIONIX_TRY(editable_object(document, page.page.id));
    dictionary_of(page_object)->set("Contents", std::move(contents));
    dictionary_of(page_object)->set("Resources", std::move(resources));
    document.replace_object(page.page.id.number, page.page.id.generation, std::move(page_object));
    return {};
}

// The words each font of the paragraph showed in codes other than its map's choice for their
// text (small capitals read as lower case): set again from their text alone they would come back
// in the ordinary glyphs.
void keep_own_glyphs(StyledFonts& fonts, const TextBlock& block, const std::vector<TextRun>& runs,
                     const std::vector<content::Operation>& operations) {
    const std::vector<const TextRun*> paragraph = source_runs(block.runs, runs);
    std::set<std::string> done;
    for (const TextRun* run : paragraph) {
        const auto font = fonts.map.find(run->font_resource);
        if (font == fonts.map.end() || !done.insert(run->font_resource).second)
            continue;
        font->second.kept = kept_glyphs(font->second.font, run->font_resource, paragraph, operations);
    }
}

// The paragraph's text as it is set: its styled runs, where each character is drawn, the
// layout measuring them and the lines they break into. Kept in one place: the layout refers to
// the others.
struct SetText {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    std::vector<StyledRun> styled;
    std::vector<Placement> placements;
    std::map<std::size_t, double> kept_wide;
    std::set<std::size_t> hyphens;  // put into words to break them, by byte offset
    std::optional<TextRegion> layout;
    BrokenLines broken;
};

// Sets out a text with hyphens put into it at the given offsets.
using SetOut =
    std::function<Result<std::unique_ptr<SetText>>(std::string, std::set<std::size_t>)>;

// Whether each hyphen put into the text ends a line, drawn in the font of the letter before it
// (a font without a hyphen would draw it in a fallback face): else it stands inside a word.
bool hyphens_end_lines(const SetText& set) {
    for (const std::size_t at : set.hyphens) {
        const auto ends = std::ranges::any_of(set.broken.lines, [&](const StyledLine& line) {
            std::size_t n = line.placements.size();
            while (n > 0 && layout_white_space(set.placements[line.placements[n - 1]].ch))
                --n;
            if (n < 2)
                return false;
            const Placement& hyphen = set.placements[line.placements[n - 1]];
            const Placement& before = set.placements[line.placements[n - 2]];
            return hyphen.start == at && hyphen.ch == '-' && hyphen.font == before.font;
        });
        if (!ends)
            return false;
    }
    return true;
}

// The paragraph set out again with words broken at the ends of its lines, line by line from
// the first: the first word of each next line is broken at the latest point its language
// allows whose first part, with its hyphen, still ends the line above. The text as it was when
// that still takes more than `lines` lines. A word whose font draws no hyphen (a subset of the
// glyphs a page shows) is not tried: its hyphen would add a fallback face to the page.
Result<std::unique_ptr<SetText>> hyphenated_to_fit(
    std::unique_ptr<SetText> plain, const spelling::Hyphenator& hyphens, std::size_t lines,
    const SetOut& set_out, const std::function<bool(const Placement&)>& draws_hyphen) {
    // A paragraph holds a few lines; each break tried sets it out once more.
    constexpr std::size_t kMostLines = 64;
    if (plain->broken.lines.size() > kMostLines)
        return plain;
    const SetText* current = plain.get();
    std::unique_ptr<SetText> best;
    for (std::size_t i = 0; i + 1 < current->broken.lines.size(); ++i) {
        if (current->broken.lines.size() <= lines)
            break;
        const StyledLine& next = current->broken.lines[i + 1];
        if (next.placements.empty() || current->broken.lines[i].hard_break ||
            !draws_hyphen(current->placements[next.placements.front()]))
            continue;
        const std::string& text = current->text;
        const std::size_t start = current->placements[next.placements.front()].start;
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        const std::vector<std::size_t> points =
            hyphens.break_points(std::string_view(text).substr(start, end - start));
        for (auto point = points.rbegin(); point != points.rend(); ++point) {
            const std::size_t at = start + *point;
            std::string tried = text;
            tried.insert(at, "-");
            std::set<std::size_t> placed;
            for (const std::size_t h : current->hyphens)
                placed.insert(h >= at ? h + 1 : h);
            placed.insert(at);
            auto set = set_out(std::move(tried), std::move(placed));
            if (!set || !hyphens_end_lines(**set))
                continue;
            best = std::move(*set);
            current = best.get();
            break;
        }
    }
    if (best && best->broken.lines.size() <= lines)
        return best;
    return plain;
}

}  // namespace
}  // namespace styled

std::vector<const TextRun*> source_runs(const std::vector<std::size_t>& indices,
                                        const std::vector<TextRun>& runs) {
    std::vector<const TextRun*> out;
    for (const std::size_t i : indices) {
        if (i < runs.size())
            out.push_back(&runs[i]);
    }
    return out;
}

RewriteResult rewrite_paragraph(cos::Document& document, std::size_t page_index,
                                const TextBlock& block, const std::vector<TextRun>& runs,
                                const std::optional<std::string>& new_text,
                                const ParagraphStyle& request, const RewriteHints& hints) {
    using namespace styled;
    if (block.runs.empty() || block.runs.front() >= runs.size())
        return std::unexpected(Error::message("the paragraph has no source runs"));
    const TextRun& first = runs[block.runs.front()];
    const std::string text = !new_text || *new_text == block.text ? block.layout_text : *new_text;
    if (text.size() > kMaxDiffTextBytes)
        return std::unexpected(Error::message("the replacement text is too large"));
    if (text == block.layout_text && request.eq(ParagraphStyle{}))
        return ParagraphUnchanged{};
    const auto ranges = FOLIONIX_TRY(checked_ranges(request.ranges, text));

    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    std::vector<StyledRun> styled = styled_runs(text, block, runs, ranges, request, pieces);

    const PageText page = FOLIONIX_TRY(read_page_text(document, page_index));
    cos::Dictionary resources = dictionary_or_empty(document, page.page.dict.get("Resources"));
    StyledFonts fonts = load_styled_fonts(
        document, dictionary_or_empty(document, resources.get("Font")), styled, block, runs);
    keep_own_glyphs(fonts, block, runs, page.operations);
    FOLIONIX_TRY_VOID(check_paragraph_numbers(request));

    // A centred paragraph's lines grow both ways around its middle: its widest line is no
    // measure of the room a longer one has (a title whose first line fits the column).
    const bool centred = !request.align &&
                         detected_alignment(block, runs, first.font_size) == ParagraphAlign::Center;
    const double width = paragraph_width(document, page, block, request, centred);

    const std::map<std::size_t, double> wide = paragraph_wide_gaps(block, runs);
    const ProducerGaps producer = hints.spaces_may_shrink
                                      ? producer_gaps(block, runs, fonts, hints.paragraph_continues)
                                      : ProducerGaps{};
    // Lines kept in place start where their old lines started.
    const bool keep_placement = !request.width && !request.align;
    const bool limited = keep_placement || hints.lines_in_place;
    // Set from the left at a chosen alignment, an indented first line keeps its indent.
    const double first_indent = keep_placement || request.width ? 0
                                : request.align == ParagraphAlign::Left ||
                                        request.align == ParagraphAlign::Justify
                                    ? first_line_indent(block, first)
                                    : 0;
    const SetOut set_out = [&](std::string set_text,
                               std::set<std::size_t> hyphens) -> Result<std::unique_ptr<SetText>> {
        auto out = std::make_unique<SetText>();
        out->text = std::move(set_text);
        out->styled = styled_runs(out->text, block, runs, ranges, request, out->pieces);
        out->placements = FOLIONIX_TRY(
            place_characters(document, out->text, out->pieces, out->styled, request, fonts));
        fit_widths(out->styled, fonts, request, block, wide);
        out->kept_wide = kept_wide_gaps(block, out->text, wide);
        out->layout.emplace(document, out->text, out->styled, out->placements, request, fonts,
                            producer, out->kept_wide);
        out->hyphens = hyphens;
        out->layout->break_after(std::move(hyphens));
        out->broken =
            FOLIONIX_TRY(break_paragraph(*out->layout, page, block, runs, out->text,
                                         out->placements, hints, width, centred, limited,
                                         first_indent));
        return out;
    };
    std::unique_ptr<SetText> set = FOLIONIX_TRY(set_out(text, {}));
    // Set again in more lines than it had, a paragraph whose lines stay in place would run into
    // what lies below it: it first tries to keep to its lines by breaking words where its
    // language allows, as its producer would have.
    if (new_text && ranges.empty() && set->broken.lines.size() > block.lines.size()) {
        const auto draws_hyphen = [&](const Placement& p) {
            const auto font = fonts.map.find(p.font);
            return font != fonts.map.end() && !fonts.fallback_names.contains(p.font) &&
                   font_draws_words(document, font->second.dict, font->second.font, "-");
        };
        if (const spelling::Hyphenator* hyphens = spelling::hyphenator_for(block.text))
            set = FOLIONIX_TRY(hyphenated_to_fit(std::move(set), *hyphens, block.lines.size(),
                                                 set_out, draws_hyphen));
    }
    const TextRegion& layout = *set->layout;
    const std::vector<Placement>& placements = set->placements;
    BrokenLines& broken = set->broken;
    std::vector<StyledLine>& lines = broken.lines;
    FOLIONIX_TRY_VOID(measure_lines(document, layout, fonts, set->text, placements, hints, lines));
    const std::vector<Placement> drawn_alone = placements_drawn_alone(
        fonts, dictionary_or_empty(document, resources.get("Font")), lines, placements);

    // Where each line goes.
    const std::vector<const TextRun*> replaced = source_runs(block.runs, runs);
    const TextRun& reference = replaced.empty() ? first : *replaced.back();
    const ParagraphAlign align =
        !request.align ? detected_alignment(block, runs, first.font_size) : *request.align;
    place_lines(lines, broken.starts, block, runs, request, align, width, keep_placement,
                first_indent);
    // The right edge a justified paragraph's lines reach.
    const double edge = keep_placement ? block.bounds[2] : block.bounds[0] + width;
    // A justified right-to-left paragraph keeps its last line flush right, as placed; its other
    // lines start at the left edge and are stretched to the right one.
    const bool rtl_justified = align == ParagraphAlign::Right && !request.align && keep_placement &&
                               justified_right_to_left(block, runs);
    if (rtl_justified) {
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (!lines[i].hard_break)
                lines[i].x = i < broken.starts.size() ? broken.starts[i] : block.bounds[0];
        }
    }
    // Lines of a justified right-to-left paragraph set again on their own (the edited ones, or
    // those from the edited one down) end, where they take the paragraph's last line, with it
    // flush right.
    const bool rtl_justified_part =
        align == ParagraphAlign::Justify && request.align == ParagraphAlign::Justify &&
        !hints.paragraph_continues && !lines.empty() && !block.lines.empty() &&
        std::ranges::all_of(block.lines,
                            [&](const auto& line) { return right_to_left_line(runs, line); });
    if (rtl_justified_part)
        lines.back().x = edge - lines.back().width;
    const ParagraphAlign drawn = rtl_justified ? ParagraphAlign::Justify : align;

    // The new content, in the reference run's user space.
    const auto inverse = invert_matrix(reference.ctm);
    Ops ops{styled_op("q")};
    const Ops cover =
        FOLIONIX_TRY(paragraph_cover_ops(block, runs, request.cover_color, reference.ctm,
                                         request.font_size));
    ops.insert(ops.end(), cover.begin(), cover.end());
    if (!inverse)
        return std::unexpected(error_paragraph_space_not_editable());
    const Emitter emit{layout, set->styled, placements, request, fonts, *inverse, reference.ctm};
    FOLIONIX_TRY_VOID(draw_lines(ops, emit, lines, block, runs, request, hints, drawn, edge,
                                 rtl_justified || rtl_justified_part));
    ops.push_back(styled_op("Q"));
    FOLIONIX_TRY_VOID(write_page(document, page, std::move(resources), fonts, runs, replaced,
                                 reference, std::move(ops)));
    return ParagraphRewritten{last_fallback_face(drawn_alone, fonts)};
}

}  // namespace folionix::edit
