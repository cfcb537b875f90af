#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/error.hpp"
#include "fonts/glyph_outline.hpp"

namespace folionix::fonts {

// One glyph of a shaped row, in the order shaping gives (visual order).
struct ShapedGlyph {
    std::string text;    // the text of its cluster
    double x = 0;        // position from the row origin, in em
    double y = 0;        // vertical offset, in em
    std::uint32_t glyph = 0;
};

struct ShapedRow {
    std::vector<ShapedGlyph> glyphs;
    double advance = 0;  // in em
};

// Rows longer than this (in bytes) are refused.
inline constexpr std::size_t kMaxShapedRowBytes = 0x40000;
// A shaped row's geometry budget: at most this many glyphs, and an advance (in em) within this
// distance of the origin, so that a hostile font can't make a row no page could hold.
inline constexpr std::size_t kMaxShapedRowGlyphs = 0x40000;
inline constexpr double kMaxShapedRowEm = 1'000'000;

// Shapes one row of text with a complete TrueType/OpenType program (version 0x00010000 or
// "OTTO"): the bidirectional algorithm orders its runs, OpenType shaping forms its glyphs.
// A row with a line break, or longer than 0x40000 bytes, is refused; an empty row is empty.
// Text whose letters take contextual forms is refused when the program has no substitution
// tables (a subset) or lacks a glyph such text needs. The row reads in its paragraph's
// direction when one is given (a wrapped line of a right-to-left paragraph may start with a
// Latin word), else in the direction of its own first strong character.
Result<ShapedRow> shape_text_row(std::span<const std::uint8_t> program, std::string_view text,
                                 std::optional<bool> right_to_left = std::nullopt);

// A glyph of a fallback cluster: offsets from the cluster origin in em, including the advances
// of the cluster's earlier glyphs.
struct ClusterGlyph {
    std::uint32_t glyph = 0;
    double x = 0;
    double y = 0;
};

struct FallbackCluster {
    std::vector<ClusterGlyph> glyphs;
    std::string text;   // from the cluster's first character up to the next cluster's
    double advance = 0; // in em
    FallbackScript script = FallbackScript::Arabic;
};

// Shapes text with a script's fallback face; the clusters come in visual order. Fails with
// NotBuiltIn when the face is absent and CannotShow when a glyph is the missing glyph.
std::expected<std::vector<FallbackCluster>, FallbackFailure> shape_fallback_text(
    std::string_view text, FallbackScript script, bool right_to_left);

}  // namespace folionix::fonts
