// Private Type3 fonts whose glyphs are whole shaped clusters of a text box's Arabic, Hebrew or
// Thai text, filled from the fallback face's outlines, with a ToUnicode map for extraction.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "base/gcc_uninitialized.hpp"
#include "cos/document.hpp"
#include "edit/error.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/text_shaping.hpp"

namespace folionix::edit {

inline constexpr std::size_t kClustersPerFont = 240;

// A stretch of a text-box line: standard-face text, or clusters shaped with a fallback face.
struct PlainLineRun {
    std::string text;
};
// Its implicit move, inlined where a plan is built, draws GCC's false report on the variant's
// other alternative.
FOLIONIX_GCC_MAYBE_UNINITIALIZED_OFF
struct ShapedLineRun {
FOLIONIX_GCC_MAYBE_UNINITIALIZED_ON
    std::vector<fonts::FallbackCluster> clusters;  // visual order
};
using LineRun = std::variant<PlainLineRun, ShapedLineRun>;

// Where a run stands in the typed text: readers extract glyphs in the order they are drawn, so
// runs are written in logical order, a right-to-left run's glyphs from its right end.
struct RunOrder {
    std::size_t run = 0;  // index into the line's runs
    bool right_to_left = false;
};

struct LinePlan {
    std::string text;
    std::vector<LineRun> runs;  // left to right as placed
    bool right_to_left = false;
    double width = 0;
    // The runs in logical order; empty: as placed, or all reversed on a right-to-left line.
    std::vector<RunOrder> logical;
};

// Where each distinct cluster is drawn: cluster index i uses font i / 240 and code i % 240 + 1.
struct ClusterFonts {
    std::vector<fonts::FallbackCluster> clusters;  // distinct, by index
    std::vector<std::string> fonts;                // resource names, in font order

    // The index of a cluster equal to this one (script, text, glyphs, offsets and advance).
    std::optional<std::size_t> index_of(const fonts::FallbackCluster& cluster) const;
};

using OutlineSource = std::function<std::expected<fonts::GlyphOutline, fonts::FallbackFailure>(
    fonts::FallbackScript, std::uint32_t)>;

// Writes the fonts of the lines' shaped clusters and registers them in `item_fonts`, avoiding
// the names of `page_fonts` and `item_fonts`. Outlines are fetched before anything is written,
// so a refusal leaves the document and `item_fonts` unchanged.
Result<ClusterFonts> build_cluster_fonts(
    cos::Document& document, const std::vector<LinePlan>& lines, const cos::Dictionary& page_fonts,
    cos::Dictionary& item_fonts, const OutlineSource& outline = fonts::fallback_glyph_outline);

// The refusal for a cluster whose glyph the fallback face can't give.
Error cluster_outline_error(fonts::FallbackScript script, fonts::FallbackFailure reason,
                            std::string_view text);

// The same refusal for Thai text: its too-complex message names no text, since a Thai stretch
// can be most of the box.
Error thai_font_error(fonts::FallbackFailure reason, std::string_view text);

}  // namespace folionix::edit
