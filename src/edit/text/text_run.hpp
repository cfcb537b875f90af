#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "content/operation.hpp"
#include "edit/text/interpreter_state.hpp"
#include "geom/matrix.hpp"

namespace folionix::edit {

// The text state of a run, without the font itself and the CTM (the run keeps its own).
struct TextRunState {
    std::vector<content::Operation> fill_colour_ops;
    std::optional<std::string> font_resource;  // invalid UTF-8 replaced by U+FFFD
    double font_size = 0;
    double char_spacing = 0;
    double word_spacing = 0;
    double horizontal_scale = 1;
    double leading = 0;
    double rise = 0;
    std::int64_t render_mode = 0;
    // The character spacing in force is word gaps written over a few glyphs (Ghostscript's
    // `4.72 Tc (,a)Tj`): text set anew in this state spaces its letters by none.
    bool spacing_is_word_gaps = false;

    static TextRunState capture(const TextState& state);
    // The spacing text set anew in this state puts between its letters.
    double letter_spacing() const { return spacing_is_word_gaps ? 0 : char_spacing; }
};

using Rgb = std::array<double, 3>;

// A stretch of text drawn by consecutive operations on one baseline with one font, size, style
// and colour, and the content operations (by index) that drew it.
struct TextRun {
    std::optional<std::size_t> block_mark;
    std::string text;
    std::vector<Box> glyph_boxes;
    // One page point per character of `text` where it starts on the baseline, then where the
    // last one ends; empty when the text does not follow the glyphs (ActualText).
    std::vector<PagePoint> char_origins;
    PagePoint text_end{};
    // For text the page draws in display order and the run holds in logical order (its
    // char_origins then cleared): where each character of `text` starts and ends on the
    // baseline (page x), so that what shows and edits it places each letter where it is drawn.
    std::vector<std::array<double, 2>> logical_spans;
    std::string font_resource;
    std::string font_name;
    std::vector<std::size_t> operations;
    TextRunState state;
    TextRunState bt_state;
    geom::Matrix text_matrix;
    geom::Matrix line_matrix;
    double unit_height = 0;
    geom::Matrix ctm;
    PagePoint origin{};
    std::size_t text_object = 0;
    std::optional<std::string> fallback_font;
    std::optional<std::string> base_font;  // the font's BaseFont, when its dictionary names one
    Box bounds{};
    double font_size = 0;
    Rgb fill_colour{};
    Box line_extent{};
    std::size_t stream_index = 0;
    bool bold = false;
    bool italic = false;
    // A Type 3 font's glyphs drawn turned over in their procedures and set upright by a mirrored
    // text matrix (dvips's bitmap fonts): the text's up is against the matrix's y, and another
    // font's glyphs in that matrix would hang upside down.
    bool turned_glyphs = false;
    std::uint32_t font_flags = 0;  // the font descriptor's Flags: the font's kind
    bool fixed_pitch = false;      // the font's glyphs all as wide, by its flag or its widths
    bool all_mapped = true;
    bool indic = false;
    bool rtl_actual_text = false;
    bool from_actual_text = false;
    bool clip_text = false;

    // Whether a record was drawn in the run's state (spacing, scale, rise, matrix without its
    // translation, CTM, colour operations, block), as two text objects must be to share a run.
    bool same_state(const ShownText& record) const;
    // Page units per text-space unit along the baseline: the text matrix's x axis through the
    // CTM; `unit_height` where that is degenerate. It differs from `unit_height` where the text
    // matrix scales x alone (pdfTeX's font expansion writes each line with its own 0.98-1.02).
    double baseline_scale() const;
};

// Where a run's text lies in a paragraph's layout_text: [start, end) bytes.
struct RunSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t run = 0;
    bool operator==(const RunSpan&) const = default;
};

// A paragraph: runs on neighbouring baselines.
struct TextBlock {
    std::string text;  // lines trimmed and joined with one space (a trailing hyphen joins)
    std::string font_name;
    std::uint32_t font_flags = 0;  // the first run's font descriptor Flags
    std::vector<std::size_t> runs;
    std::vector<std::vector<std::size_t>> lines;
    std::string layout_text;  // the lines as laid out, a line feed between them
    std::vector<RunSpan> run_spans;
    Box bounds{};
    double font_size = 0;
    Rgb fill_colour{};
    double angle = 0;  // degrees
    bool bold = false;
    bool italic = false;
    bool invisible = false;  // every run drawn with render mode 3
};

// The fill colour that colour operations leave, as red, green and blue.
Rgb fill_rgb(const std::vector<content::Operation>& fill_colour_ops);

// The fill-colour operations equal as content (operator and operands; source spans ignored).
bool same_colour_ops(const std::vector<content::Operation>& a,
                     const std::vector<content::Operation>& b);

// Bytes as text, invalid UTF-8 sequences replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

}  // namespace folionix::edit
