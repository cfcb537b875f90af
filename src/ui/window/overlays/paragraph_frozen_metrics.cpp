/*
 * Reduces a preview job to its distinct formats and the distinct characters each draws, then turns
 * that list into a table of widths and ascents. The first step reads only the job and the second
 * needs the fonts, so they can run apart, with the list handed between them.
 */
#include "ui/window/overlays/paragraph_frozen_metrics.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "ui/window/overlays/paragraph_overlay_parts.hpp"

namespace folionix::ui::canvas {

std::vector<FormatChars> chars_by_format(const edit_text::PreviewJob& job) {
    // Entry 0 is the default format, so a section with that same format shares it.
    std::vector<FormatChars> out{{edit_text::PreviewFormat{}, {}}};
    std::vector<std::size_t> of_section;
    for (const edit_text::PreviewSection& section : job.sections) {
        const auto same = std::ranges::find(out, section.format, &FormatChars::format);
        // Taken before the push, which may invalidate `same`; a new format's index is the old
        // size. Formats A, B, A, none the default, give 1, 2, 1.
        of_section.push_back(static_cast<std::size_t>(same - out.begin()));
        if (same == out.end()) out.push_back({section.format, {}});
    }
    std::vector<std::unordered_set<char32_t>> seen(out.size());
    for (const edit_text::PreviewCluster& c : edit_text::preview_clusters(job)) {
        const std::size_t f = c.section < of_section.size() ? of_section[c.section] : 0;
        if (seen[f].insert(c.code).second) out[f].chars.push_back(c.code);
    }
    // A line's end inside a row is measured as a word space, which the text may lack.
    for (FormatChars& f : out) {
        if (!seen[&f - out.data()].contains(U' ')) f.chars.push_back(U' ');
    }
    return out;
}

FrozenMetrics freeze_metrics(const std::vector<FormatChars>& listed, KnownWidths& widths,
                             const EditorFonts& fonts) {
    FrozenMetrics frozen;
    for (const FormatChars& f : listed) {
        std::unordered_map<char32_t, float> known;
        known.reserve(f.chars.size());
        // A character left out here later reads as width 0 and sets `missed()`.
        for (const char32_t c : f.chars) known.emplace(c, widths.advance(fonts, c, f.format));
        frozen.add(f.format, std::move(known), fonts.ascent(f.format));
    }
    return frozen;
}

}  // namespace folionix::ui::canvas
