// Drawing the styled paragraph's groups: each group a text object of its own in the reference
// run's user space, with its run's state, its range's colour and underline, and its word spaces
// or letters widened for a justified line; a shaped group glyph by glyph.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "edit/text/content_rewrite.hpp"
#include "edit/text/interpret_text.hpp"
#include "edit/text/rtl_order.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/stretched_spaces.hpp"
#include "edit/text/styled_layout.hpp"
#include "edit/text/styled_refusals.hpp"
#include "edit/text/text_encoder.hpp"
#include "edit/text/text_state_restatement.hpp"

namespace folionix::edit::styled {


inline content::Operation styled_op(std::string_view name,
                                    std::vector<cos::Object> operands = {}) {
    return content::Operation::make(name, std::move(operands));
}

inline content::Operation styled_matrix_op(std::string_view name, const geom::Matrix& m) {
    return styled_op(name, {content_number(m.a), content_number(m.b), content_number(m.c),
                            content_number(m.d), content_number(m.e), content_number(m.f)});
}

inline content::Operation rgb_op(std::string_view name, const Rgb& c) {
    return styled_op(name, {content_number(c[0]), content_number(c[1]), content_number(c[2])});
}


struct Emitter {
    const TextRegion& layout;
    const std::vector<StyledRun>& styled;
    const std::vector<Placement>& placements;
    const ParagraphStyle& request;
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
        // A shaped group's glyphs are placed one by one: each space's glyphs after it move on.
        if (group.shaped)
            return static_cast<double>(std::ranges::count(layout.text_of(group.first, group.last), ' '));
        if (fonts.fallback_names.contains(p.font))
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
                                g.char_spacing, word_spacing, &font->second.kept) *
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
                return std::unexpected(error_shaped_font_missing());
            if (group.shaped->row.glyphs.size() > 65535)
                return std::unexpected(error_shaped_glyph_limit());
            const GroupSetup g = layout.setup(s, false);
            const TextRunState state = group_state(s, g, group.subset);
            // Readers take right-to-left glyphs in the order they are drawn and put them into
            // logical order themselves, as they do with the page's own: each glyph's text
            // through the subset's ToUnicode map then reads right, where a span's logical
            // ActualText would be turned round once more.
            const bool spanned = !has_rtl_letter(text);
            if (spanned) {
                cos::Dictionary span{{"ActualText", cos::Object(cos::text_string(text))}};
                ops.push_back(styled_op("BDC", {cos::Object::name("Span"), cos::Object(span)}));
            }
            double spacing = 0;
            std::uint32_t code = 0;
            const double widened = stretch / (g.ratio * g.xscale);  // after each space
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
                spacing += TextRegion::spacing_of(g, glyph.text);
                spacing += widened * static_cast<double>(std::ranges::count(glyph.text, ' '));
            }
            if (spanned)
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
                    return std::unexpected(error_fallback_font_not_loaded());
                for (const EncodedSegment& segment : *segments)
                    ops.push_back(styled_op("Tj", {cos::Object::string(segment.bytes)}));
            } else {
                const auto font = fonts.map.find(p.font);
                if (font == fonts.map.end())
                    return std::unexpected(error_paragraph_font_missing());
                const Ops shown = FOLIONIX_TRY(
                    moves != 0 ? stretched_text_ops(font->second.font, text, g.size, font->second.space,
                                                    g.char_spacing, g.word_spacing, moves,
                                                    &font->second.kept)
                               : source_font_text_ops(font->second.font, text, g.size, font->second.space,
                                                      g.char_spacing, g.word_spacing,
                                                      &font->second.kept));
                ops.insert(ops.end(), shown.begin(), shown.end());
            }
            ops.push_back(styled_op("ET"));
            if (!p.shown.empty())
                ops.push_back(styled_op("EMC"));
        }
        const bool underline =
            s.range && s.range->underline ? *s.range->underline : request.underline.value_or(false);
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

}  // namespace folionix::edit::styled
