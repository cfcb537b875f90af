#pragma once

// The wrapped rows of a paragraph's preview, placed again after an edit from the changed row on:
// a keystroke into a long paragraph must not wait for work that grows with the paragraph.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/text/paragraph_preview.hpp"

namespace folionix::ui::edit_text {

// 32-bit offsets, as a placed glyph's: the clusters of a long paragraph are copied a keystroke.
struct PreviewCluster {
    std::uint32_t byte;
    std::uint32_t bytes;
    char32_t code;
    std::uint32_t section;
    bool operator==(const PreviewCluster&) const = default;
};

// The job's characters in text order, each with the section that draws it (the last section
// covering it; characters outside every section are drawn in the first section's format).
std::vector<PreviewCluster> preview_clusters(const PreviewJob& job);

// A row as the wrapping broke it.
struct RowBreak {
    std::size_t first = 0;
    std::size_t end = 0;   // clusters [first, end), the row's line feed excluded
    std::size_t next = 0;  // first cluster of the next row
    bool carried = false;  // it begins with words carried from the row above
};

// What a placement was placed from, kept so that the next text can take the rows the edit left
// as they were. `reusable` is false for rows that follow a plan: those are placed whole.
struct PlacementMemo {
    bool reusable = false;
    std::string text;
    std::vector<PreviewSection> sections;
    std::size_t page_lines_end = 0;
    float wrap_width = 0;
    bool centred = false;
    std::vector<LineAnchor> anchors;
    std::array<double, 4> block_box{};
    double line_spacing = 0;
    float scale = 0;
    float size_ratio = 0;
    float box_width = 0;
    std::vector<PreviewCluster> clusters;
    // The line feeds (bytes of `text`) after a compound word's own hyphen, which stays in a row.
    std::vector<std::size_t> compound_feeds;
    // Each character's width, letter spacing and width as a joined line's word space, before a
    // row's line feeds take theirs.
    std::vector<float> widths;
    std::vector<float> spacing;
    std::vector<float> joined;
    std::vector<RowBreak> breaks;
    std::vector<float> ascents;  // of each row, for rows without page lines to sit on
    // Which placement this is (copies keep it), the one it was placed from after an edit (0 when
    // every row was placed anew), and how many of that one's first clusters (with their widths)
    // and glyphs it holds as they were: storage still holding that one is written from there on.
    std::uint64_t id = 0;
    std::uint64_t placed_from = 0;
    std::size_t same_clusters = 0;
    std::size_t same_glyphs = 0;
};

struct PlacedPreview {
    PreviewLayout layout;
    PlacementMemo memo;
};

// Rows as the job's wrap width and line feeds give them: the page's untouched lines as they
// stand, and from the edited line on a row that overflows carries its last words into the next
// line (the line feed between them then a space) until a line takes them; with anchors each row
// sits on the baseline of the page line it replaces, rows past the last line going on at the
// paragraph's line spacing. `block_box` is the paragraph's box (x0, y0, x1, y1, y upwards),
// `scale` screen points per page unit, `size_ratio` the current over the initial size.
//
// Takes from `before` (laid out with the same metrics) the rows ahead of the one holding the
// first changed character, and those after the first new row break that falls where an old one
// did (shifted by the edit's length) in the same state. Without `before`, or when anything else
// the rows hang on changed, every row is placed anew. The result is written into `spare`'s
// storage (a placement no longer drawn), whatever it held; where that is a copy of `before`, or
// the placement `before` was placed from, what the two share is left as it stands and only the
// rest written: typing at the end of a long paragraph copies none of it.
PlacedPreview place_preview_after(const PreviewJob& job, const GlyphMetrics& metrics,
                                  std::span<const LineAnchor> anchors,
                                  const std::array<double, 4>& block_box, double line_spacing,
                                  float scale, float size_ratio, float box_width,
                                  const PreviewLayout* before_layout, const PlacementMemo* before,
                                  PlacedPreview spare = {});

// A copy of `placed` whose storage is written once already and has room for an edit's growth: an
// edit placed from it or into it does not wait for the system to hand over fresh pages.
PlacedPreview spare_placement(const PlacedPreview& placed);

}  // namespace folionix::ui::edit_text
