// The widths the source set the styled paragraph's runs at: a re-encoded run stretched to its
// width on the page (its letter spacing and word gaps kept where it placed them), and the
// narrowest word gaps the producer set its justified lines with.
#include <algorithm>
#include <cmath>

#include "edit/text/placed_letter_spacing.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/styled_layout.hpp"
#include "edit/text/styled_run_widths.hpp"
#include "edit/text/text_encoder.hpp"
#include "fonts/unicode_cmap.hpp"

namespace folionix::edit::styled {


// How far from the font's own widths a word's kerns may set it (a share of its width).
constexpr double kKernedFit = 0.05;

// Stretches a re-encoded run to the width its text had on the page, within a factor of two.
// `wide` holds the paragraph's wide gaps by layout-text offset (see paragraph_wide_gaps).
void fit_widths(std::vector<StyledRun>& styled, const StyledFonts& fonts,
                const ParagraphStyle& request, const TextBlock& block,
                const std::map<std::size_t, double>& wide) {
    if (request.font_resource)
        return;
    for (StyledRun& s : styled) {
        if (s.range && (s.range->standard_font || s.range->font_resource))
            continue;
        // Contextual text is shaped by its face, which sets its letters' widths: measured
        // unshaped, one glyph for each character, its words would leave its spaces a width
        // of nothing, or less.
        if (fonts::needs_shaping(s.run.text))
            continue;
        const auto font = fonts.map.find(s.run.font_resource);
        if (font == fonts.map.end())
            continue;
        const double size = s.run.state.font_resource ? s.run.state.font_size : 1;
        const double width = text_advance(font->second.font, s.run.text, size, font->second.space,
                                          s.run.state.char_spacing, s.run.state.word_spacing,
                                          &font->second.kept) *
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

}  // namespace folionix::edit::styled
