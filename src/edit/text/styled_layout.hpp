// The styled paragraph's layout: each line cut into groups (stretches of one styled run and one
// font), their widths as set, the room their word spaces have to narrow, and the breaking of
// the paragraph's characters into lines no wider than their limits.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include <unicode/uchar.h>

#include "base/try.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/source_shaping.hpp"
#include "edit/text/stretched_spaces.hpp"
#include "edit/text/styled_paragraph.hpp"
#include "edit/text/text_encoder.hpp"
#include "edit/text/word_gap_rules.hpp"
#include "edit/text/wrap_lines.hpp"

namespace folionix::edit {

// One character of a styled rewrite, in logical order: its run, the character, its font.
using StyledChar = Placement;

// Whether two characters come from one styled run and are drawn in one font.
inline bool same_run_and_font(const StyledChar& a, const StyledChar& b) {
    return a.run == b.run && a.font == b.font;
}

// Whether some character differs from the first in run or font.
inline bool styled_chars_mixed(std::span<const StyledChar> chars) {
    return std::ranges::any_of(chars, [&](const StyledChar& c) {
        return !same_run_and_font(c, chars.front());
    });
}

// What the characters draw: a character mapped only by its compatibility form as that form.
inline std::string styled_chars_text(std::string_view text, std::span<const StyledChar> chars) {
    std::string out;
    for (const StyledChar& c : chars) {
        if (c.shown.empty())
            out.append(text, c.start, c.length);
        else
            out += c.shown;
    }
    return out;
}

// The Tf size a run is set at, in text space, and the run's page units per text-space unit up
// the line: the range's size first, then the paragraph's, then the run's own.
inline std::pair<double, double> effective_font_size(const StyleRange* range,
                                                     std::optional<double> requested,
                                                     const TextRun& run) {
    const double scale = std::max(1e-6, run.unit_height);
    const double size = range && range->font_size ? *range->font_size
                                                  : requested.value_or(run.font_size);
    return {std::max(0.1, size) / scale, scale};
}

}  // namespace folionix::edit

namespace folionix::edit::styled {

using Ops = std::vector<content::Operation>;

inline bool layout_white_space(char32_t c) {
    return c == 0x09 || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x20 ||
           (c >= 0x85 && u_isUWhiteSpace(static_cast<UChar32>(c)));
}

// How a styled run's text is set: Tf size, spacing and scaling in text space, page units per
// text-space unit.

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

inline std::size_t characters_in(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

class TextRegion;

// The width of characters drawn in one font without shaping, in page units, as set under
// their run's style; characters whose font the table lacks measure nothing.
inline double plain_chars_width(const TextRegion& region, std::span<const StyledChar> chars);

// The measuring context of one styled rewrite.
class TextRegion {
  public:
    TextRegion(const cos::Document& document, const std::string& text,
               const std::vector<StyledRun>& styled, const std::vector<Placement>& placements,
               const ParagraphStyle& request, const StyledFonts& fonts, const ProducerGaps& producer,
               const std::map<std::size_t, double>& kept_wide)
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
        const StyleRange* range = s.range;
        std::tie(g.size, g.scale) = effective_font_size(range, request_.font_size, s.run);
        g.xscale = s.run.baseline_scale();
        g.char_spacing = !(range && range->char_spacing) && request_.char_spacing
                             ? *request_.char_spacing / g.xscale
                             : s.run.state.letter_spacing();
        g.ratio = !(range && range->horizontal_scale) && request_.horizontal_scale
                      ? std::clamp(*request_.horizontal_scale / 100, 0.1, 10.0)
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

    // The hyphens put into a word to break it at a line's end, by their byte offset in the
    // text: a line may end after each of them as after a space.
    void break_after(std::set<std::size_t> hyphens) { breaks_after_ = std::move(hyphens); }

    std::string text_of(std::size_t first, std::size_t last) const {
        return styled_chars_text(text_, std::span(placements_).subspan(first, last - first));
    }

    // A character drawn by a compatibility form stands in a group of its own, which its
    // ActualText span encloses.
    bool same_style(std::size_t a, std::size_t b) const {
        return same_run_and_font(placements_[a], placements_[b]) && placements_[a].shown.empty() &&
               placements_[b].shown.empty();
    }

    // Whether placements `a` and `b` are set alike, whichever of the page's runs they come
    // from: one font, and the same size, spacing, scale, colour and mode (a line set again takes
    // its words from the runs of other lines).
    bool same_look(std::size_t a, std::size_t b) const {
        const Placement& pa = placements_[a];
        const Placement& pb = placements_[b];
        if (!same_face(pa.font, pb.font) || !pa.shown.empty() || !pb.shown.empty())
            return false;
        if (pa.run == pb.run)
            return true;
        const StyledRun& sa = styled_[pa.run];
        const StyledRun& sb = styled_[pb.run];
        const GroupSetup ga = setup(sa, false);
        const GroupSetup gb = setup(sb, false);
        const auto near = [](double x, double y) {
            return std::abs(x - y) <= 1e-4 * std::max({1.0, std::abs(x), std::abs(y)});
        };
        return sa.range == sb.range && near(ga.size, gb.size) &&
               near(ga.char_spacing, gb.char_spacing) && near(ga.word_spacing, gb.word_spacing) &&
               near(ga.ratio, gb.ratio) && near(ga.scale, gb.scale) && near(ga.xscale, gb.xscale) &&
               near(sa.raise, sb.raise) && sa.run.fill_colour == sb.run.fill_colour &&
               sa.run.state.render_mode == sb.run.state.render_mode;
    }

    // Whether two font resources draw contextual text with one face: the same resource, or a
    // page font and the fallback glyphs or its own face (installed, or the program it is a
    // subset of) taken for letters its subset lacks (a Latin word in an Arabic line). Such a
    // line is shaped whole by the page font's own face where its subset can't shape (see
    // shape_with_source_font), which draws those letters joined to the rest, or is refused.
    bool same_face(const std::string& a, const std::string& b) const {
        const auto page_font = [&](const std::string& resource) {
            return fonts_.map.contains(resource) && !fonts_.fallback_names.contains(resource) &&
                   !fonts_.fallback_faces.contains(resource);
        };
        const auto own_face = [&](const std::string& face, const std::string& page) {
            const auto found = fonts_.own_faces.find(face);
            return found != fonts_.own_faces.end() && found->second == page;
        };
        return a == b || (page_font(a) && (fonts_.fallback_names.contains(b) || own_face(b, a))) ||
               (page_font(b) && (fonts_.fallback_names.contains(a) || own_face(a, b)));
    }

    // The line's placements as one group when they follow each other and are all set alike,
    // with no wide gap inside: contextual text is shaped a line at a time, as its producer did.
    std::optional<Group> one_look_group(std::span<const std::size_t> indices) const {
        // The group is shaped by its first placement's font.
        if (indices.empty() || fonts_.fallback_names.contains(placements_[indices.front()].font))
            return std::nullopt;
        for (std::size_t k = 1; k < indices.size(); ++k) {
            if (indices[k] != indices[k - 1] + 1 || !same_look(indices.front(), indices[k]) ||
                wide_[indices[k - 1]] > 0)
                return std::nullopt;
        }
        return Group{indices.front(), indices.back() + 1, 0, std::nullopt, {}};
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
        return plain_chars_width(*this, std::span(placements_).subspan(group.first,
                                                                        group.last - group.first));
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

    Result<double> layout_run(std::span<const std::size_t> indices) const {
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
            const double width = FOLIONIX_TRY(layout_run(one));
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
                        can_break_between(placements_[end - 1].ch, next) ||
                        breaks_after_.contains(placements_[end - 1].start))
                        break;
                    ++end;
                }
            }
            std::vector<std::size_t> segment;
            for (std::size_t k = i; k < end; ++k)
                segment.push_back(k);
            const double width = FOLIONIX_TRY(layout_run(segment));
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
    friend double plain_chars_width(const TextRegion& region, std::span<const StyledChar> chars);

    const cos::Document& document_;
    const std::string& text_;
    const std::vector<StyledRun>& styled_;
    const std::vector<Placement>& placements_;
    const ParagraphStyle& request_;
    const StyledFonts& fonts_;
    const ProducerGaps& producer_;
    const std::map<std::size_t, double>& wide_gaps_;  // by the space's offset in the text
    std::vector<double> wide_;  // what the producer set each space wider than its line's others
    std::set<std::size_t> breaks_after_;  // see break_after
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

inline double plain_chars_width(const TextRegion& region, std::span<const StyledChar> chars) {
    if (chars.empty())
        return 0;
    const StyledChar& p = chars.front();
    const StyledRun& s = region.styled_[p.run];
    const std::string text = styled_chars_text(region.text_, chars);
    // A font the table lacks measures nothing: writing the group is what refuses it.
    const auto font = region.fonts_.map.find(p.font);
    if (font == region.fonts_.map.end())
        return 0.0;
    auto key = std::tuple{p.font, p.run, text};
    if (const auto known = region.plain_widths_.find(key); known != region.plain_widths_.end())
        return known->second;
    const GroupSetup g = region.setup(s, true);
    double width = 0;
    if (!word_spacing_moves_spaces(font->second.font, text)) {
        // The source's word gaps go after the spaces as moves (Tw would widen code 32).
        const auto spaces = static_cast<double>(std::ranges::count(text, ' '));
        width = (text_advance(font->second.font, text, g.size, font->second.space,
                              g.char_spacing, g.word_spacing - s.space_extra,
                              &font->second.kept) +
                 spaces * s.space_extra) *
                g.ratio * g.xscale;
    } else {
        width = text_advance(font->second.font, text, g.size, font->second.space,
                             g.char_spacing, g.word_spacing, &font->second.kept) *
                g.ratio * g.xscale;
    }
    region.plain_widths_.emplace(std::move(key), width);
    return width;
}

}  // namespace folionix::edit::styled

namespace folionix::edit {
using styled::TextRegion;
using styled::plain_chars_width;
}  // namespace folionix::edit
