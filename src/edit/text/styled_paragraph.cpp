// The styled paragraph rewrite: style ranges, chosen fonts, line feeds and paragraphs whose lines
// mix runs. Every character gets a font that can draw it; lines are broken and placed in the
// paragraph's area; each stretch of one run and one font becomes a text object of its own, and
// complex-script stretches are drawn glyph by glyph from the shaped source face.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <tuple>

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "edit/page_object.hpp"
#include "edit/text/content_rewrite.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/drawn_object_boxes.hpp"
#include "edit/text/duplicate_runs.hpp"
#include "edit/text/invisible_cover.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/placed_letter_spacing.hpp"
#include "edit/text/reset_line_start.hpp"
#include "edit/text/rtl_order.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/source_shaping.hpp"
#include "edit/text/stretched_spaces.hpp"
#include "edit/text/styled_paragraph.hpp"
#include "edit/text/text_diff.hpp"
#include "edit/text/text_encoder.hpp"
#include "edit/text/text_state_restatement.hpp"
#include "edit/text/word_gap_rules.hpp"
#include "edit/text/wrap_lines.hpp"
#include "fonts/shaped_subset.hpp"
#include "fonts/unicode_cmap.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::edit {
namespace {

using Ops = std::vector<content::Operation>;

content::Operation styled_op(std::string_view name, std::vector<cos::Object> operands = {}) {
    return content::Operation::make(name, std::move(operands));
}

content::Operation styled_matrix_op(std::string_view name, const geom::Matrix& m) {
    return styled_op(name, {content_number(m.a), content_number(m.b), content_number(m.c),
                            content_number(m.d), content_number(m.e), content_number(m.f)});
}

content::Operation rgb_op(std::string_view name, const Rgb& c) {
    return styled_op(name, {content_number(c[0]), content_number(c[1]), content_number(c[2])});
}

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
Result<std::vector<const TextStyleRange*>> checked_ranges(const std::vector<TextStyleRange>& given,
                                                          std::string_view text) {
    if (given.size() > kMaxStyleRanges)
        return std::unexpected(ranges_error());
    std::vector<const TextStyleRange*> ranges;
    for (const TextStyleRange& r : given)
        ranges.push_back(&r);
    std::ranges::stable_sort(ranges, {}, &TextStyleRange::start);
    std::size_t previous_end = 0;
    for (const TextStyleRange* r : ranges) {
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

Result<void> check_paragraph_numbers(const TextBlockEdit& request) {
    const auto finite = [](const std::optional<double>& v) { return !v || std::isfinite(*v); };
    if (!finite(request.font_size) || !finite(request.line_spacing) ||
        !finite(request.char_spacing) || !finite(request.horizontal_scaling) ||
        !finite(request.width) || (request.color && !finite_rgb(*request.color)))
        return std::unexpected(
            Error::message("the paragraph's formatting must use finite numbers"));
    if (request.offset &&
        (!std::isfinite(request.offset->first) || !std::isfinite(request.offset->second)))
        return std::unexpected(Error::message("the paragraph's position and width must be finite"));
    return {};
}

bool default_request(const TextBlockEdit& r) {
    return !r.font_size && !r.color && !r.line_spacing && !r.char_spacing &&
           !r.horizontal_scaling && !r.offset && !r.width && !r.cover_color &&
           r.style_ranges.empty() && !r.document_font && !r.standard_font && !r.bold &&
           !r.underline && r.alignment == ParagraphAlign::Auto;
}

// The text is set as its runs draw it: no size, spacing, scaling, face or style of its own.
bool keeps_run_look(const TextBlockEdit& r) {
    return !r.font_size && !r.char_spacing && !r.horizontal_scaling && r.style_ranges.empty() &&
           !r.document_font && !r.standard_font && !r.bold;
}

bool layout_white_space(char32_t c) {
    return c == 0x09 || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x20 ||
           (c >= 0x85 && u_isUWhiteSpace(static_cast<UChar32>(c)));
}

// How a styled run's text is set: Tf size, spacing and scaling in text space, page units per
// text-space unit.
// Of a justified line's length, the most its word spaces make up for.
constexpr double kMaxJustifyShortfall = 0.25;

struct GroupSetup {
    double size = 0;
    double char_spacing = 0;
    double word_spacing = 0;
    double ratio = 1;
    double scale = 1;   // page units per text-space unit up the line: sizes
    double xscale = 1;  // and along it: advances and spacing
};

// A stretch of one line drawn with one styled run and one font: placements [first, last).
struct Group {
    std::size_t first = 0;
    std::size_t last = 0;
    double width = 0;
    std::optional<SourceShaped> shaped;
    std::string subset;  // resource of the shaped glyphs
    double space = 0;    // the width of its word spaces as set, in page units
    double room = 0;     // how much narrower they may be set
};

struct StyledLine {
    std::vector<std::size_t> placements;
    std::vector<Group> groups;
    bool hard_break = false;  // a line feed ends it
    double width = 0;
    double x = 0;
    double y = 0;
};

std::size_t characters_in(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

class StyledLayout {
  public:
    StyledLayout(const cos::Document& document, const std::string& text,
                 const std::vector<StyledRun>& styled, const std::vector<Placement>& placements,
                 const TextBlockEdit& request, const StyledFonts& fonts,
                 const ProducerGaps& producer, const std::map<std::size_t, double>& kept_wide)
        : document_(document),
          text_(text),
          styled_(styled),
          placements_(placements),
          request_(request),
          fonts_(fonts),
          producer_(producer),
          wide_gaps_(kept_wide),
          wide_(wide_spaces()) {}

    GroupSetup setup(const StyledRun& s, bool plain) const {
        GroupSetup g;
        const TextStyleRange* range = s.range;
        g.scale = std::max(1e-6, s.run.unit_height);
        g.xscale = s.run.baseline_scale();
        const double size = range && range->font_size
                                ? *range->font_size
                                : request_.font_size.value_or(s.run.font_size);
        g.size = std::max(0.1, size) / g.scale;
        g.char_spacing = !(range && range->char_spacing) && request_.char_spacing
                             ? *request_.char_spacing / g.xscale
                             : s.run.state.letter_spacing();
        g.ratio = !(range && range->horizontal_scale) && request_.horizontal_scaling
                      ? std::clamp(*request_.horizontal_scaling / 100, 0.1, 10.0)
                      : s.run.state.horizontal_scale;
        g.word_spacing = s.run.state.word_spacing;
        if (plain) {
            g.ratio *= s.fit;
            g.word_spacing += s.space_extra;
            g.char_spacing += s.letter_extra;
        }
        return g;
    }

    const std::string& source_text() const { return text_; }

    // What the placements draw: a character mapped only by its compatibility form as that form.
    std::string text_of(std::size_t first, std::size_t last) const {
        std::string out;
        for (std::size_t i = first; i < last; ++i) {
            const Placement& p = placements_[i];
            if (p.shown.empty())
                out.append(text_, p.start, p.length);
            else
                out += p.shown;
        }
        return out;
    }

    // A character drawn by a compatibility form stands in a group of its own, which its
    // ActualText span encloses.
    bool same_style(std::size_t a, std::size_t b) const {
        return placements_[a].run == placements_[b].run &&
               placements_[a].font == placements_[b].font && placements_[a].shown.empty() &&
               placements_[b].shown.empty();
    }

    // The group's width in page units, its wide gaps with it.
    Result<double> measure_group(Group& group) const {
        return FOLIONIX_TRY(measure_glyphs(group)) + wide_in(group);
    }

    // The width of the group's glyphs and spaces as set, in page units; a complex-script group
    // is shaped to be measured.
    Result<double> measure_glyphs(Group& group) const {
        const Placement& p = placements_[group.first];
        const StyledRun& s = styled_[p.run];
        const std::string text = text_of(group.first, group.last);
        if (fonts_.fallback_names.contains(p.font)) {
            const GroupSetup g = setup(s, true);
            double advance = 0;
            for (std::size_t i = group.first; i < group.last; ++i) {
                const auto& advances = fonts_.fallback->advances;
                const auto found = std::ranges::find(advances, placements_[i].ch,
                                                     &std::pair<char32_t, double>::first);
                advance += (found == advances.end() ? 0 : found->second) * g.size + g.char_spacing;
            }
            return advance * g.ratio * g.xscale;
        }
        auto shaping = FOLIONIX_TRY(shape_with_source_font(document_, fonts_.dict, p.font, text));
        if (auto* shaped = std::get_if<SourceShaped>(&shaping)) {
            const GroupSetup g = setup(s, false);
            const double spacing = spacing_of(g, text);
            group.shaped = std::move(*shaped);
            return g.ratio * (spacing + g.size * group.shaped->row.advance) * g.xscale;
        }
        const auto font = fonts_.map.find(p.font);
        if (font == fonts_.map.end())
            return std::unexpected(Error::message("the paragraph font is missing"));
        auto key = std::tuple{p.font, p.run, text};
        if (const auto known = plain_widths_.find(key); known != plain_widths_.end())
            return known->second;
        const GroupSetup g = setup(s, true);
        double width = 0;
        if (!word_spacing_moves_spaces(font->second.font, text)) {
            // The source's word gaps go after the spaces as moves (Tw would widen code 32).
            const auto spaces = static_cast<double>(std::ranges::count(text, ' '));
            width = (text_advance(font->second.font, text, g.size, font->second.space,
                                  g.char_spacing, g.word_spacing - s.space_extra) +
                     spaces * s.space_extra) *
                    g.ratio * g.xscale;
        } else {
            width = text_advance(font->second.font, text, g.size, font->second.space,
                                 g.char_spacing, g.word_spacing) *
                    g.ratio * g.xscale;
        }
        plain_widths_.emplace(std::move(key), width);
        return width;
    }

    // Character and word spacing over a cluster's or a group's text.
    static double spacing_of(const GroupSetup& g, std::string_view text) {
        std::size_t chars = 0;
        for (const char c : text) {
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                ++chars;
        }
        const auto spaces = static_cast<double>(std::ranges::count(text, ' '));
        return g.char_spacing * static_cast<double>(chars) + g.word_spacing * spaces;
    }

    std::vector<Group> groups_of(std::span<const std::size_t> indices) const {
        std::vector<Group> groups;
        for (const std::size_t i : indices) {
            // A wide gap ends its group: the next one starts that much further on.
            if (groups.empty() || !same_style(groups.back().first, i) ||
                wide_[groups.back().last - 1] > 0)
                groups.push_back(Group{i, i + 1, 0, std::nullopt, {}});
            else
                groups.back().last = i + 1;
        }
        return groups;
    }

    Result<double> measure(std::span<const std::size_t> indices) const {
        double width = 0;
        for (Group& group : groups_of(indices))
            width += FOLIONIX_TRY(measure_group(group));
        return width;
    }

    // How much narrower the word space at placement `i` may be set, when its spaces can be
    // narrowed at all: its width now less the least the font's own space (without the gap the
    // source added between words) may be squeezed to, by the producer's gaps. None for a space
    // drawn glyph by glyph or not a plain space.
    std::optional<double> space_room(std::size_t i, double width) const {
        const Placement& p = placements_[i];
        if (p.ch != ' ' || fonts_.fallback_names.contains(p.font))
            return std::nullopt;
        const auto font = fonts_.map.find(p.font);
        if (font == fonts_.map.end())
            return std::nullopt;
        const StyledRun& s = styled_[p.run];
        const GroupSetup g = setup(s, true);
        const double own = text_advance(font->second.font, " ", g.size, font->second.space,
                                        g.char_spacing, g.word_spacing - s.space_extra) *
                           g.ratio * g.xscale;
        if (!std::isfinite(own))
            return std::nullopt;
        return std::max(0.0, width - wide_[i] - (own - space_squeeze(own, producer_)));
    }

    // The width of the group's word spaces and how much narrower they may all be set: those of
    // the space with the least room (none where no space may narrow).
    Result<void> measure_room(Group& group) const {
        for (std::size_t i = group.first; i < group.last; ++i) {
            if (placements_[i].ch != ' ')
                continue;
            const std::size_t one[] = {i};
            const double width = FOLIONIX_TRY(measure(one));
            const auto room = space_room(i, width);
            if (room && (group.space == 0 || *room < group.room)) {
                group.space = width - wide_[i];
                group.room = *room;
            }
        }
        return {};
    }

    // Lines no wider than their limit (`limits[n]` for line n, `limit` past them); words never
    // split and white space never starts a break. With `shrink`, a line takes a word when
    // narrowing its word spaces, each by no more than its room, brings it within the limit.
    Result<std::vector<StyledLine>> break_lines(double limit, const std::vector<double>& limits,
                                                bool shrink) const {
        std::vector<StyledLine> lines;
        StyledLine current;
        double running = 0;
        double squeezed = 0;  // what the line's word spaces may give up together
        const auto end_line = [&] {
            lines.push_back(std::move(current));
            current = {};
            running = 0;
            squeezed = 0;
        };
        std::size_t i = 0;
        while (i < placements_.size()) {
            const char32_t c = placements_[i].ch;
            if (c == '\n') {
                current.hard_break = true;
                end_line();
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            if (!layout_white_space(c)) {
                while (end < placements_.size()) {
                    const char32_t next = placements_[end].ch;
                    if (next == '\n' || layout_white_space(next) ||
                        can_break_between(placements_[end - 1].ch, next))
                        break;
                    ++end;
                }
            }
            std::vector<std::size_t> segment;
            for (std::size_t k = i; k < end; ++k)
                segment.push_back(k);
            const double width = FOLIONIX_TRY(measure(segment));
            if (!current.placements.empty() && !layout_white_space(c) &&
                running + width - squeezed >
                    (lines.size() < limits.size() ? limits[lines.size()] : limit)) {
                while (!current.placements.empty() &&
                       layout_white_space(placements_[current.placements.back()].ch))
                    current.placements.pop_back();
                end_line();
            }
            if (shrink && c == ' ') {
                if (const auto room = space_room(i, width))
                    squeezed += *room;
            }
            current.placements.insert(current.placements.end(), segment.begin(), segment.end());
            running += width;
            i = end;
        }
        if (!current.placements.empty())
            lines.push_back(std::move(current));
        return lines;
    }

  private:
    const cos::Document& document_;
    const std::string& text_;
    const std::vector<StyledRun>& styled_;
    const std::vector<Placement>& placements_;
    const TextBlockEdit& request_;
    const StyledFonts& fonts_;
    const ProducerGaps& producer_;
    const std::map<std::size_t, double>& wide_gaps_;  // by the space's offset in the text
    std::vector<double> wide_;  // what the producer set each space wider than its line's others
    // Widths of plain groups by font, styled run and text, each measured once: CJK text breaks
    // after every character, and encoding one walks the font's whole code table.
    mutable std::map<std::tuple<std::string, std::size_t, std::string>, double> plain_widths_;

    // For each placement, what the producer set it wider than its line's other gaps: a space
    // between two words that the text keeps after the word the producer set it after.
    std::vector<double> wide_spaces() const {
        std::vector<double> out(placements_.size(), 0);
        for (std::size_t i = 1; i + 1 < placements_.size(); ++i) {
            if (placements_[i].ch != ' ' || layout_white_space(placements_[i - 1].ch) ||
                layout_white_space(placements_[i + 1].ch))
                continue;
            if (const auto found = wide_gaps_.find(placements_[i].start); found != wide_gaps_.end())
                out[i] = found->second;
        }
        return out;
    }

  public:
    // What the producer set the group's spaces wider than their line's other gaps, together.
    double wide_in(const Group& group) const {
        double sum = 0;
        for (std::size_t i = group.first; i < group.last; ++i)
            sum += wide_[i];
        return sum;
    }

    // The width the group's word spaces are set at, wide gaps aside; none where it has none or
    // they can't be measured alone.
    std::optional<double> plain_space(const Group& group) const {
        for (std::size_t i = group.first; i < group.last; ++i) {
            if (placements_[i].ch != ' ')
                continue;
            Group one{i, i + 1, 0, std::nullopt, {}};
            const Result<double> width = measure_glyphs(one);
            if (!width || !std::isfinite(*width))
                return std::nullopt;
            return *width;
        }
        return std::nullopt;
    }
};

std::vector<const TextRun*> existing_runs(const std::vector<std::size_t>& indices,
                                          const std::vector<TextRun>& runs) {
    std::vector<const TextRun*> out;
    for (const std::size_t i : indices) {
        if (i < runs.size())
            out.push_back(&runs[i]);
    }
    return out;
}

// How far from the font's own widths a word's kerns may set it (a share of its width).
constexpr double kKernedFit = 0.05;

// Stretches a re-encoded run to the width its text had on the page, within a factor of two.
// `wide` holds the paragraph's wide gaps by layout-text offset (see paragraph_wide_gaps).
void fit_widths(std::vector<StyledRun>& styled, const StyledFonts& fonts,
                const TextBlockEdit& request, const TextBlock& block,
                const std::map<std::size_t, double>& wide) {
    if (request.document_font)
        return;
    for (StyledRun& s : styled) {
        if (s.range &&
            (s.range->standard_font || s.range->font_resource || s.range->bold || s.range->italic))
            continue;
        const auto font = fonts.map.find(s.run.font_resource);
        if (font == fonts.map.end())
            continue;
        const double size = s.run.state.font_resource ? s.run.state.font_size : 1;
        const double width = text_advance(font->second.font, s.run.text, size, font->second.space,
                                          s.run.state.char_spacing, s.run.state.word_spacing) *
                             s.run.state.horizontal_scale * s.run.baseline_scale();
        if (!(width > 0) || !std::isfinite(width))
            continue;
        // Letters the producer moved closer or apart keep that spacing; the word gaps then
        // take only what is left.
        const double letters =
            placed_letter_spacing(font->second.font, s.run, size, font->second.space);
        const double letter_width =
            width + letters * static_cast<double>(characters_in(s.run.text)) *
                        s.run.state.horizontal_scale * s.run.baseline_scale();
        // Words set apart by positioning rather than by a space glyph: the gap goes back
        // between the words, where the source had it, and the glyphs keep their shape.
        const double page_scale = s.run.state.horizontal_scale * s.run.baseline_scale();
        const auto spaces = static_cast<double>(std::ranges::count(s.run.text, ' '));
        // The gaps set wider than their line's others keep what they had over them; the others
        // share the rest.
        double kept = 0;
        const auto span = std::ranges::find_if(block.run_spans,
                                               [&](const RunSpan& r) { return s.source == r.run; });
        const auto placed = placed_word_gaps(s.run);
        double placed_sum = 0;
        for (const auto& [at, gap] : placed) {
            placed_sum += gap;
            if (span == block.run_spans.end())
                continue;
            if (const auto found = wide.find(span->start + at); found != wide.end())
                kept += found->second;
        }
        // The gaps as the run placed them, where it shows them: kerns inside the words (TeX's)
        // are no part of the spaces. Else what the run's width leaves its spaces.
        const double own_space =
            text_advance(font->second.font, " ", size, font->second.space,
                         s.run.state.char_spacing + letters, s.run.state.word_spacing);
        const double extra =
            placed.empty() || span == block.run_spans.end()
                ? (s.run.bounds[2] - s.run.bounds[0] - letter_width - kept) / page_scale / spaces
                : (placed_sum - kept) / page_scale / static_cast<double>(placed.size()) - own_space;
        if (spaces > 0 && std::isfinite(extra) && std::abs(extra) < size) {
            s.space_extra = extra;
            s.letter_extra = letters;
            continue;
        }
        // A word the page set by the font's own widths but for a few kerns (TeX's) keeps its
        // glyphs' shape and the run's size: the kerns go between its letters as character
        // spacing, not into a horizontal scale. (CJK lines get their room from the layout.)
        const double measured = s.run.bounds[2] - s.run.bounds[0];
        if (spaces == 0 && !has_cjk_text(s.run.text) &&
            std::abs(measured / width - 1) <= kKernedFit) {
            const auto bytes = font->second.font.encode_text(s.run.text);
            const std::size_t glyphs = bytes ? font->second.font.split_codes(*bytes).size() : 0;
            if (glyphs > 1) {
                s.letter_extra = (measured - width) / page_scale / static_cast<double>(glyphs);
                continue;
            }
        }
        s.fit = std::clamp(measured / width, 0.5, 2.0);
        // A justified line of CJK text is spread by the room between its characters, which the
        // layout gives each line it sets: widened glyphs would carry that room to a line that
        // has none (the last) and stretch the letters themselves.
        if (s.fit > 1 && has_cjk_text(s.run.text))
            s.fit = 1;
    }
}

struct Emitter {
    const StyledLayout& layout;
    const std::vector<StyledRun>& styled;
    const std::vector<Placement>& placements;
    const TextBlockEdit& request;
    const StyledFonts& fonts;
    geom::Matrix inverse;  // of the reference run's CTM
    geom::Matrix ctm;

    std::array<double, 2> to_user_vector(double u, double v) const {
        return {u * inverse.a + v * inverse.c, u * inverse.b + v * inverse.d};
    }
    std::array<double, 2> to_user_point(double x, double y) const {
        return to_user_vector(x - ctm.e, y - ctm.f);
    }

    geom::Matrix group_matrix(const TextRun& r, double x, double y) const {
        geom::Matrix m = geom::Matrix::concat(geom::Matrix::concat(r.text_matrix, r.ctm), inverse);
        const auto [dx, dy] = to_user_vector(x - r.origin[0], y - r.origin[1]);
        m.e += dx;
        m.f += dy;
        return m;
    }

    // One of the page's own Type 3 fonts, which may draw its glyphs turned over as the run's does.
    bool page_type3(const std::string& font) const {
        const auto found = fonts.map.find(font);
        return found != fonts.map.end() && found->second.font.kind == fonts::FontKind::Type3 &&
               !fonts.fallback_names.contains(font);
    }

    // The group's matrix: the run's own, turned back over for an added face on a line of turned
    // Type 3 glyphs (dvips's bitmap fonts), so that its letters stand upright on the baseline.
    geom::Matrix oriented_group_matrix(const StyledRun& s, const std::string& font, double x,
                                       double y) const {
        geom::Matrix m = group_matrix(s.run, x, y);
        if (s.run.turned_glyphs && !page_type3(font)) {
            m.c = -m.c;
            m.d = -m.d;
        }
        return m;
    }

    TextRunState group_state(const StyledRun& s, const GroupSetup& g,
                             const std::string& font) const {
        TextRunState state = s.run.state;
        state.font_resource = font;
        state.font_size = g.size;
        state.char_spacing = g.char_spacing;
        state.word_spacing = g.word_spacing;
        state.horizontal_scale = g.ratio;
        const std::optional<Rgb>& colour =
            s.range && s.range->color ? s.range->color : request.color;
        if (colour)
            state.fill_colour_ops = {rgb_op("rg", *colour)};
        return state;
    }

    void open_text(Ops& ops, const TextRunState& state, const geom::Matrix& m) const {
        ops.push_back(styled_op("BT"));
        const Ops state_ops = text_state_ops(state);
        ops.insert(ops.end(), state_ops.begin(), state_ops.end());
        // The mode in force may be an earlier OCR layer's invisible or clipping mode.
        const std::int64_t mode =
            state.render_mode >= 0 && state.render_mode <= 2 ? state.render_mode : 0;
        ops.push_back(styled_op("Tr", {cos::Object(mode)}));
        ops.push_back(styled_matrix_op("Tm", m));
    }

    // How far the group's word spaces can grow for a justified line: the growth of its advance
    // per page unit added to each space (none where the group is drawn glyph by glyph). Spaces
    // word spacing doesn't reach (a two-byte font's) grow by moves after them instead.
    double stretchable_spaces(const Group& group) const {
        // Without a space there is nothing word spacing may widen: in a word processor's subset
        // code 32 may be a letter, which Tw would push apart from the next.
        if (layout.text_of(group.first, group.last).find(' ') == std::string::npos)
            return 0;
        if (!spaces_by_word_spacing(group))
            return static_cast<double>(std::ranges::count(layout.text_of(group.first, group.last), ' '));
        const Placement& p = placements[group.first];
        if (group.shaped || fonts.fallback_names.contains(p.font))
            return 0;
        const auto font = fonts.map.find(p.font);
        if (font == fonts.map.end())
            return 0;
        const StyledRun& s = styled[p.run];
        const GroupSetup g = layout.setup(s, true);
        const std::string text = layout.text_of(group.first, group.last);
        const double unit = 1 / (g.ratio * g.xscale);
        const auto advance = [&](double word_spacing) {
            return text_advance(font->second.font, text, g.size, font->second.space,
                                g.char_spacing, word_spacing) *
                   g.ratio * g.xscale;
        };
        return advance(g.word_spacing + unit) - advance(g.word_spacing);
    }

    bool spaces_by_word_spacing(const Group& group) const {
        const Placement& p = placements[group.first];
        if (group.shaped || fonts.fallback_names.contains(p.font))
            return true;
        const auto font = fonts.map.find(p.font);
        return font == fonts.map.end() ||
               word_spacing_moves_spaces(font->second.font, layout.text_of(group.first, group.last));
    }

    // Draws one group at (x, y) in page space and returns its advance; `stretch` page units are
    // added to each of its word spaces, `letter_stretch` after each of its characters (a
    // justified line).
    Result<double> group(Ops& ops, const Group& group, double x, double y, double stretch = 0,
                         double letter_stretch = 0) const {
        const Placement& p = placements[group.first];
        const StyledRun& s = styled[p.run];
        const std::string text = layout.text_of(group.first, group.last);
        const geom::Matrix m =
            oriented_group_matrix(s, group.shaped ? group.subset : p.font, x, y + s.raise);
        double advance = group.width;
        // A range's colour and text state stay inside its own group: neither survives ET.
        ops.push_back(styled_op("q"));
        if (group.shaped) {
            if (group.subset.empty())
                return std::unexpected(Error::message("shaped font is missing"));
            if (group.shaped->row.glyphs.size() > 65535)
                return std::unexpected(Error::message("shaped glyph limit"));
            const GroupSetup g = layout.setup(s, false);
            const TextRunState state = group_state(s, g, group.subset);
            cos::Dictionary span{{"ActualText", cos::Object(cos::text_string(text))}};
            ops.push_back(styled_op("BDC", {cos::Object::name("Span"), cos::Object(span)}));
            double spacing = 0;
            std::uint32_t code = 0;
            for (const fonts::ShapedGlyph& glyph : group.shaped->row.glyphs) {
                ++code;
                const double ax = g.ratio * (spacing + g.size * glyph.x);
                const double ay = g.size * glyph.y;
                geom::Matrix gm = m;
                gm.e += ax * m.a + ay * m.c;
                gm.f += ax * m.b + ay * m.d;
                open_text(ops, state, gm);
                const char bytes[2] = {static_cast<char>(code >> 8),
                                       static_cast<char>(code & 0xFF)};
                ops.push_back(styled_op("Tj", {cos::Object::string(std::string_view(bytes, 2))}));
                ops.push_back(styled_op("ET"));
                spacing += StyledLayout::spacing_of(g, glyph.text);
            }
            ops.push_back(styled_op("EMC"));
            advance = g.ratio * (spacing + g.size * group.shaped->row.advance) * g.xscale +
                      layout.wide_in(group);
        } else {
            GroupSetup g = layout.setup(s, true);
            double moves = 0;  // text space units after each space, where Tw can't widen them
            const bool by_word_spacing = spaces_by_word_spacing(group);
            if (!by_word_spacing && !fonts.fallback_names.contains(p.font)) {
                // Tw reaches only the one-byte code 32, which in such a font (a word processor's
                // subset) is a letter: the source's word gaps go after the spaces as moves too,
                // or that letter would stand apart from its neighbours.
                moves = s.space_extra;
                g.word_spacing -= s.space_extra;
            }
            if (letter_stretch != 0) {
                g.char_spacing += letter_stretch / (g.ratio * g.xscale);
                advance += letter_stretch * static_cast<double>(characters_in(text));
            }
            if (stretch != 0) {
                advance += stretch * stretchable_spaces(group);
                if (by_word_spacing)
                    g.word_spacing += stretch / (g.ratio * g.xscale);
                else
                    moves += stretch / (g.ratio * g.xscale);
            }
            // The producer's way with a glyph mapped to a compatibility form: the character
            // itself as the span's ActualText, so that readers read it and not the form.
            if (!p.shown.empty()) {
                const std::string actual(layout.source_text(), p.start, p.length);
                cos::Dictionary span{{"ActualText", cos::Object(cos::text_string(actual))}};
                ops.push_back(styled_op("BDC", {cos::Object::name("Span"), cos::Object(span)}));
            }
            open_text(ops, group_state(s, g, p.font), m);
            if (fonts.fallback_names.contains(p.font)) {
                // Fallback glyphs are drawn one by one, so right-to-left text goes in visual
                // order.
                const auto segments =
                    encode_with_fallback(*fonts.fallback, logical_to_visual(text));
                if (!segments)
                    return std::unexpected(Error::message("the fallback font could not be loaded"));
                for (const EncodedSegment& segment : *segments)
                    ops.push_back(styled_op("Tj", {cos::Object::string(segment.bytes)}));
            } else {
                const auto font = fonts.map.find(p.font);
                if (font == fonts.map.end())
                    return std::unexpected(Error::message("the paragraph font is missing"));
                const Ops shown = FOLIONIX_TRY(
                    moves != 0 ? stretched_text_ops(font->second.font, text, g.size, font->second.space,
                                                    g.char_spacing, g.word_spacing, moves)
                               : source_font_text_ops(font->second.font, text, g.size, font->second.space,
                                                      g.char_spacing, g.word_spacing));
                ops.insert(ops.end(), shown.begin(), shown.end());
            }
            ops.push_back(styled_op("ET"));
            if (!p.shown.empty())
                ops.push_back(styled_op("EMC"));
        }
        const bool underline =
            s.range && s.range->underline ? *s.range->underline : request.underline;
        if (underline) {
            const GroupSetup g = layout.setup(s, true);
            const double size = g.size * g.scale;
            const Rgb colour = s.range && s.range->color
                                   ? *s.range->color
                                   : request.color.value_or(s.run.fill_colour);
            ops.push_back(rgb_op("RG", colour));
            ops.push_back(styled_op(
                "w", {content_number(0.06 * size / std::max(1e-6, std::hypot(ctm.c, ctm.d)))}));
            const auto from = to_user_point(x, y - 0.12 * size);
            const auto to = to_user_point(x + advance, y - 0.12 * size);
            ops.push_back(styled_op("m", {content_number(from[0]), content_number(from[1])}));
            ops.push_back(styled_op("l", {content_number(to[0]), content_number(to[1])}));
            ops.push_back(styled_op("S"));
        }
        ops.push_back(styled_op("Q"));
        return advance;
    }
};

// How a justified line holding CJK text reaches its edge: by one share of what it lacks after
// each character of its CJK groups (their spaces too) and in each word space of its other
// groups, as its producers spread such lines. The ideographs then keep about the pitch of the
// lines around them, and a Latin word typed among them its own letter spacing, instead of the
// line's one space taking the whole of it. No gaps for other lines, or where a group is shaped
// glyph by glyph.
struct LetterGaps {
    std::vector<bool> spread;  // per group: its characters take a share after each
    double count = 0;          // the shares the line's room is split into
};

LetterGaps letter_gaps(const StyledLine& line, const Emitter& emit) {
    LetterGaps out;
    if (std::ranges::any_of(line.groups, [](const Group& g) { return g.shaped.has_value(); }))
        return out;
    for (const Group& group : line.groups) {
        const std::string text = emit.layout.text_of(group.first, group.last);
        const bool cjk = has_cjk_text(text);
        out.spread.push_back(cjk);
        out.count +=
            cjk ? static_cast<double>(characters_in(text)) : emit.stretchable_spaces(group);
    }
    if (std::ranges::none_of(out.spread, std::identity{})) {
        out = {};
        return out;
    }
    // The share after the line's last character would lie past the edge.
    if (out.spread.back())
        out.count -= 1;
    if (!(out.count > 0))
        out = {};
    return out;
}

// The word spaces of a line's groups: how many each group has that stretching widens, the width
// they are set at, and their mean width over the line. None where the line has none, or a group's
// can't be measured.
struct LineSpaces {
    std::vector<double> count;
    std::vector<double> width;
    double total = 0;
    double mean = 0;
};

std::optional<LineSpaces> line_spaces(const std::vector<Group>& groups, const Emitter& emit) {
    LineSpaces out;
    double sum = 0;
    for (const Group& group : groups) {
        const double count = emit.stretchable_spaces(group);
        double width = 0;
        if (count > 0) {
            const auto plain = emit.layout.plain_space(group);
            if (!plain)
                return std::nullopt;
            width = *plain;
        }
        out.count.push_back(count);
        out.width.push_back(width);
        out.total += count;
        sum += count * width;
    }
    if (!(out.total > 0))
        return std::nullopt;
    out.mean = sum / out.total;
    return out;
}

// What each group's spaces take to be `level` wide.
std::vector<double> stretches_to(const LineSpaces& spaces, double level) {
    std::vector<double> out;
    for (std::size_t g = 0; g < spaces.count.size(); ++g)
        out.push_back(spaces.count[g] > 0 ? level - spaces.width[g] : 0);
    return out;
}

// What each group's word spaces give up to take `over` off their line: the widest narrow first,
// to a width all then share, none below the least the line's rooms allow (spaces already at the
// producer's narrowest stay), and narrower ones (words carried from a tighter line) widen to it.
// Each gives up its room where that is not enough. The least is the line's: a space before a
// word of another face is that face's own, which the producer need not have set its words by.
std::vector<double> squeezes(const std::vector<Group>& groups, const LineSpaces& spaces,
                             double over) {
    // Spaces may narrow in groups where measure_room found one that may.
    std::optional<double> least;
    for (std::size_t n = 0; n < groups.size(); ++n) {
        if (spaces.count[n] > 0 && groups[n].space > 0)
            least = std::min(least.value_or(1e300), spaces.width[n] - groups[n].room);
    }
    const auto room = [&](std::size_t n) {
        return least && groups[n].space > 0 ? std::max(0.0, spaces.width[n] - *least) : 0.0;
    };
    double low = 1e300, high = 0;
    for (std::size_t n = 0; n < groups.size(); ++n) {
        if (spaces.count[n] > 0) {
            low = std::min(low, spaces.width[n] - room(n));
            high = std::max(high, spaces.width[n]);
        }
    }
    const auto given_at = [&](double level, std::size_t n) {
        return spaces.count[n] > 0 ? std::min(spaces.width[n] - level, room(n)) : 0.0;
    };
    const auto taken = [&](double level) {
        double sum = 0;
        for (std::size_t n = 0; n < groups.size(); ++n)
            sum += given_at(level, n) * spaces.count[n];
        return sum;
    };
    if (low > high || taken(low) <= over) {
        high = low;
    } else {
        for (int step = 0; step < 60; ++step) {
            const double middle = (low + high) / 2;
            (taken(middle) > over ? low : high) = middle;
        }
    }
    std::vector<double> out;
    for (std::size_t n = 0; n < groups.size(); ++n)
        out.push_back(given_at(high, n));
    return out;
}

// The word gaps the producer set on the paragraph's justified lines (all but its last, unless
// more of the paragraph follows), read inside each run: the narrowest, and the tightest line's
// mean. A gap of twice the font's space or more is a column the run reads across, not a space.
ProducerGaps producer_gaps(const TextBlock& block, const std::vector<TextRun>& runs,
                           const StyledFonts& fonts, bool paragraph_continues) {
    ProducerGaps out;
    const std::size_t justified =
        paragraph_continues || block.lines.empty() ? block.lines.size() : block.lines.size() - 1;
    for (std::size_t l = 0; l < justified; ++l) {
        double sum = 0;
        std::size_t count = 0;
        for (const std::size_t i : block.lines[l]) {
            if (i >= runs.size())
                continue;
            const TextRun& run = runs[i];
            const auto font = fonts.map.find(run.font_resource);
            if (font == fonts.map.end())
                continue;
            const TextRunState& st = run.state;
            const double space = (font->second.space * st.font_size + st.char_spacing) *
                                 st.horizontal_scale * run.baseline_scale();
            for (const auto& [at, gap] : placed_word_gaps(run)) {
                if (gap >= 2 * space)
                    continue;
                out.narrowest = std::min(out.narrowest.value_or(gap), gap);
                sum += gap;
                ++count;
            }
        }
        if (count > 0) {
            const double mean = sum / static_cast<double>(count);
            out.tightest = std::min(out.tightest.value_or(mean), mean);
        }
    }
    if (out.tightest)
        out.narrowest = std::min(out.narrowest.value_or(*out.tightest), *out.tightest);
    return out;
}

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

Result<void> rewrite_styled_paragraph(cos::Document& document, std::size_t page_index,
                                      const TextBlock& block, const std::vector<TextRun>& runs,
                                      const std::optional<std::string>& new_text,
                                      const TextBlockEdit& request) {
    if (block.runs.empty() || block.runs.front() >= runs.size())
        return std::unexpected(Error::message("the paragraph has no source runs"));
    const TextRun& first = runs[block.runs.front()];
    const std::string text = !new_text || *new_text == block.text ? block.layout_text : *new_text;
    if (text.size() > kMaxDiffTextBytes)
        return std::unexpected(Error::message("the replacement text is too large"));
    if (text == block.layout_text && default_request(request))
        return {};
    const auto ranges = FOLIONIX_TRY(checked_ranges(request.style_ranges, text));

    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    std::vector<StyledRun> styled = styled_runs(text, block, runs, ranges, request, pieces);

    const PageText page = FOLIONIX_TRY(read_page_text(document, page_index));
    cos::Dictionary resources = dictionary_or_empty(document, page.page.dict.get("Resources"));
    StyledFonts fonts = load_styled_fonts(
        document, dictionary_or_empty(document, resources.get("Font")), styled, block, runs);
    FOLIONIX_TRY_VOID(check_paragraph_numbers(request));

    const double dx = request.offset ? request.offset->first : 0;
    double width = block.bounds[2] - block.bounds[0];
    // A centred paragraph's lines grow both ways around its middle: its widest line is no
    // measure of the room a longer one has (a title whose first line fits the column).
    const bool centred = request.alignment == ParagraphAlign::Auto &&
                         detected_alignment(block, runs, first.font_size) == ParagraphAlign::Center;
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
    width = std::min(14400.0, std::max(1.0, width));

    const std::vector<Placement> placements =
        FOLIONIX_TRY(place_characters(document, text, pieces, styled, request, fonts));
    const std::map<std::size_t, double> wide = paragraph_wide_gaps(block, runs);
    fit_widths(styled, fonts, request, block, wide);
    const ProducerGaps producer =
        request.spaces_may_shrink ? producer_gaps(block, runs, fonts, request.paragraph_continues)
                                  : ProducerGaps{};
    const std::map<std::size_t, double> kept_wide = kept_wide_gaps(block, text, wide);
    const StyledLayout layout(document, text, styled, placements, request, fonts, producer,
                              kept_wide);
    // Lines kept in place start where their old lines started: an indented one has that much
    // less room.
    const bool keep_placement = !request.width && request.alignment == ParagraphAlign::Auto;
    const bool limited = keep_placement || request.lines_in_place;
    // One beside a box the paragraph flows around reaches no further than before it.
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
            const double indent = extent && !centred ? std::max(0.0, starts[i] - block.bounds[0]) : 0;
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
    std::vector<StyledLine> lines = FOLIONIX_TRY(
        layout.break_lines(width + 0.5, limits_from(old_starts), request.spaces_may_shrink));
    std::vector<double> starts = starts_of(lines);
    // A line that starts further left than it did has that much more room: broken again with
    // it, unless the words it then starts with would bring its old start back.
    if (limited && starts != old_starts) {
        std::vector<StyledLine> again = FOLIONIX_TRY(
            layout.break_lines(width + 0.5, limits_from(starts), request.spaces_may_shrink));
        if (starts_of(again) == starts)
            lines = std::move(again);
        else
            starts = old_starts;
    }

    for (StyledLine& line : lines) {
        std::string joined;
        for (const std::size_t i : line.placements)
            joined.append(text, placements[i].start, placements[i].length);
        line.groups = layout.groups_of(line.placements);
        if (fonts::needs_shaping(joined) && line.groups.size() > 1)
            return std::unexpected(Error::message(
                "contextual/bidi text across font or style boundaries needs a uniform full-face "
                "row; mixed contextual runs are not yet supported"));
        for (Group& group : line.groups) {
            group.width = FOLIONIX_TRY(layout.measure_group(group));
            line.width += group.width;
            if (request.spaces_may_shrink)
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

    // Where each line goes.
    const std::vector<const TextRun*> replaced = existing_runs(block.runs, runs);
    const TextRun& reference = replaced.empty() ? first : *replaced.back();
    const ParagraphAlign align = request.alignment == ParagraphAlign::Auto
                                     ? detected_alignment(block, runs, first.font_size)
                                     : request.alignment;
    const double pitch = paragraph_line_spacing(block.lines, runs).value_or(1.5 * first.font_size);
    const double factor = std::clamp(request.line_spacing.value_or(1.5), 0.5, 5.0);
    const bool free_spacing = !request.font_size && !request.line_spacing;
    // The right edge a justified paragraph's lines reach.
    const double edge = keep_placement ? block.bounds[2] : block.bounds[0] + width;
    double baseline = first.origin[1];
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool has_block_line =
            i < block.lines.size() && !block.lines[i].empty() && block.lines[i][0] < runs.size();
        const TextRun& source = has_block_line ? runs[block.lines[i][0]] : first;
        if (free_spacing && has_block_line)
            baseline = source.origin[1];
        const auto extent = i < block.lines.size() ? runs_bounds(runs, block.lines[i]) : std::nullopt;
        const Box box = extent.value_or(block.bounds);
        const double start =
            !keep_placement ? block.bounds[0] : i < starts.size() ? starts[i] : box[0];
        const double available = keep_placement ? box[2] - start : width;
        double x = start;
        if (align == ParagraphAlign::Right)
            x = start + (available - lines[i].width);
        else if (align == ParagraphAlign::Center)
            x = start + (available - lines[i].width) / 2;
        lines[i].x = x;
        lines[i].y = baseline;
        baseline -= free_spacing ? pitch : request.font_size.value_or(source.font_size) * factor;
    }

    // The new content, in the reference run's user space.
    const auto inverse = invert_matrix(reference.ctm);
    Ops ops{styled_op("q")};
    const Ops cover =
        FOLIONIX_TRY(paragraph_cover_ops(block, runs, request.cover_color, reference.ctm,
                                         request.font_size));
    ops.insert(ops.end(), cover.begin(), cover.end());
    if (!inverse)
        return std::unexpected(
            Error::message("the paragraph is drawn in a space it cannot be edited in"));
    const Emitter emit{layout, styled, placements, request, fonts, *inverse, reference.ctm};
    // The spacing the producer set the paragraph's ragged last line at.
    const bool ragged_last_line =
        align == ParagraphAlign::Justify && !request.paragraph_continues && !block.lines.empty();
    const std::optional<double> ragged_spacing =
        !ragged_last_line            ? std::nullopt
        : request.last_line_spacing ? request.last_line_spacing
                                     : last_line_spacing(block, runs);
    const bool has_ragged_gap = ragged_spacing.has_value();
    const double ragged_gap = ragged_spacing.value_or(0);
    const auto offset = request.offset.value_or(std::pair{0.0, 0.0});
    const auto moved = emit.to_user_vector(offset.first, offset.second);
    ops.push_back(styled_matrix_op("cm", {1, 0, 0, 1, moved[0], moved[1]}));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const StyledLine& line = lines[i];
        // A justified paragraph's lines but its last (and those a line feed ends) reach its
        // right edge by their word spaces.
        double stretch = 0;
        double letter_stretch = 0;
        LetterGaps gaps;
        const bool final_written = i + 1 == lines.size();
        const bool last = final_written && !request.paragraph_continues;
        if (align == ParagraphAlign::Justify && !last && !line.hard_break) {
            double spaces = 0;
            for (const Group& group : line.groups)
                spaces += emit.stretchable_spaces(group);
            const double lacking = edge - (line.x + line.width);
            // A line far short of the edge (a long word went down) stays as it is set. The last
            // line written before more of the paragraph keeps the break it had: the next word
            // stays on the line below, so the edge can only be reached by its spaces, however
            // many words an edit took out of it.
            const bool kept_break = final_written && request.paragraph_continues;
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
            else if (last && has_ragged_gap && room >= 0)
                stretches = stretches_to(
                    *spaces, std::min(ragged_gap, spaces->mean + room / spaces->total));
        }
        // A line that took its words by squeezing is narrowed back to the edge, last line too.
        const double over = -room;
        if (request.spaces_may_shrink && over > 0 && spaces) {
            const std::vector<double> given = squeezes(line.groups, *spaces, over);
            if (std::ranges::any_of(given, [](double g) { return g > 0; })) {
                for (std::size_t g = 0; g < given.size(); ++g)
                    stretches[g] = -given[g];
            }
        }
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
    ops.push_back(styled_op("Q"));

    // Before the reference run's text object, or inside it when other text is drawn there first:
    // the text object is then closed around the new content and reopened after it.
    OperationSet removal = duplicate_run_operations(runs, replaced);
    extend_operation_set(removal, {}, replaced, {});
    FOLIONIX_TRY_VOID(check_clip_text(runs, removal));
    const std::size_t insert_at = place_beside_run(ops, reference, page.operations, removal);

    const std::vector<cos::Bytes> streams = insert_and_remove_operations(
        page.joined, page.operations, insert_at, std::move(ops), removal);
    cos::Object contents = store_content_stream(document, page.items, streams);
    resources.set("Font", std::move(fonts.dict));
    cos::Object page_object = FOLIONIX_TRY(editable_object(document, page.page.id));
    dictionary_of(page_object)->set("Contents", std::move(contents));
    dictionary_of(page_object)->set("Resources", std::move(resources));
    document.replace_object(page.page.id.number, page.page.id.generation, std::move(page_object));
    return {};
}

}  // namespace folionix::edit
