#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "edit/text/laid_lines.hpp"
#include "edit/text/retype_lines.hpp"
#include "edit/text/text_diff.hpp"
#include "edit/text/text_run.hpp"

// The look of a paragraph retyped in place: each character takes the font, size, colour and
// width of the page character it came from, so the preview sits over the page's own text.
namespace folionix::ui::edit_text {

// The serif faces stand for the Times a rewrite falls back on, as viewers draw it.
enum class PreviewFamily : std::uint8_t {
    Proportional,
    Monospace,
    Semibold,
    Serif,
    SerifBold,
    Registered
};

struct PreviewFormat {
    PreviewFamily family = PreviewFamily::Proportional;
    std::string registered;  // the family's name when Registered
    // Drawn whole in the installed face that stands in for the registered one, as the rewrite
    // sets a word its font can't draw.
    bool substitute = false;
    // For the characters the registered face lacks: the face of the kind and slant that the
    // rewrite will draw them in.
    PreviewFamily fallback = PreviewFamily::Proportional;
    bool fallback_italic = false;
    float size = 12;         // interface points
    float letter_spacing = 0;
    float word_spacing = 0;  // added to each word space, beyond the letter spacing
    float rise = 0;          // above the row's baseline, screen points: a raised footnote mark
    std::array<std::uint8_t, 3> colour{};
    bool italic = false;
    bool operator==(const PreviewFormat&) const = default;
};

struct PreviewSection {
    std::size_t start = 0;  // bytes of the job's text; start == end: no text
    std::size_t end = 0;
    PreviewFormat format;
};

// A row as the commit will set it: the byte of the job's text it starts at and, for a line
// stretched to the paragraph's edge, the x its last word ends at (from the paragraph's left
// side, screen points).
struct PlannedRow {
    std::size_t byte = 0;
    std::optional<float> right;
    // The x each of the row's characters but its white space starts at where the commit sets
    // the line anew (same side and units): the row then draws them there, as the written show
    // will, rather than stretching its own widths to `right`.
    std::vector<float> letter_x;
};

struct PreviewJob {
    std::string text;
    std::vector<PreviewSection> sections;
    float wrap_width = 0;  // +infinity: only line feeds break lines
    bool centred = false;
    // Rows that wrap reach the paragraph's edge until the planned rows say where each ends.
    bool justified = false;
    // When set, rows break exactly there: the text's line feeds then only space its words.
    std::vector<PlannedRow> planned_rows;
    // The text before this byte is the page's own lines, untouched: they break where the page
    // breaks them and never wrap.
    std::size_t page_lines_end = 0;
};

// The paragraph's format as the format bar holds it: family 0 Helvetica, 1 Times, 2 Courier.
struct ParagraphStyle {
    std::uint8_t family = 0;
    bool bold = false;
    bool italic = false;
    double size = 12;                // points
    std::array<double, 3> colour{};  // 0..1
    bool operator==(const ParagraphStyle&) const = default;
};

// A styled piece of the paragraph as found on the page.
struct PreviewRun {
    std::string text;
    double x0 = 0;  // start and end on the page
    double x1 = 0;
    std::string font_name;
    std::string font_key;
    std::uint32_t font_flags = 0;  // the font descriptor's Flags: the font's kind
    double font_size = 12;
    std::array<double, 3> colour{};
    bool bold = false;
    bool italic = false;
};

// A line of the paragraph on the page, y upwards: baseline and the box of its characters.
struct LineAnchor {
    double baseline = 0;
    std::array<double, 4> box{};  // x0, y0, x1, y1
};

struct PreviewSource {
    edit::TextBlock block;         // the paragraph as the editing library reads it
    std::vector<PreviewRun> runs;  // numbered as the block numbers them (page runs)
    std::vector<LineAnchor> anchors;
    std::vector<edit::TextRun> page_runs;  // as read: where the page draws each character
    std::vector<edit::LaidLine> lines;     // the paragraph's characters as the page sets them
    // The block's side of the diff with a typed text, read once; none: read at each layout.
    std::optional<edit::DiffOrigin> diff;
    // How the page sets the paragraph, in the format bar's numbering (0 left, 1 centred, 2 right,
    // 3 justified): what the bar and the Tools panel show until an alignment is chosen.
    std::uint8_t alignment = 0;
};

struct PreviewEdit {
    std::string initial_text;
    ParagraphStyle current;
    ParagraphStyle initial;
    double char_spacing = 0;  // page units, now and when editing began
    double initial_char_spacing = 0;
    float display_size = 12;  // without a source paragraph
    const PreviewSource* source = nullptr;
    std::map<std::string, std::string> registered;  // font key -> family of the page's font
};

// Width of a text set alone in a format, without letter spacing and wrapping.
using MeasureText = std::function<float(std::string_view, const PreviewFormat&)>;

// The format each page run gives its characters, kept by the caller from one layout to the next
// while the edit's style and spacing, the scale, the faces and the source stay: a long paragraph
// has many runs, and each run's format measures the run's whole text.
struct RunFormats {
    std::vector<std::optional<PreviewFormat>> of_run;
};

PreviewJob layout_preview(const PreviewEdit& edit, std::string_view text, float scale,
                          float wrap_width, const MeasureText& measure, RunFormats* kept = nullptr);

// Where the lines of `text` that are still the page's own lines end: all of it when the two are
// the same, else just after the last line feed before the first changed byte.
std::size_t unchanged_lines_end(std::string_view page_text, std::string_view text);

// How the page sets the paragraph, in the format bar's numbering (0 left, 1 centred, 2 right,
// 3 justified); lines justified beside a floating box count as justified.
std::uint8_t page_alignment(const edit::TextBlock& block, const std::vector<edit::TextRun>& runs);

// The width (page units) a centred paragraph's lines may take, growing both ways about its
// middle to half an inch inside the page's edges `page_x0` and `page_x1`: the commit wraps them
// there, so the preview does too. Never less than the paragraph's own width.
double centred_wrap_width(const std::array<double, 4>& bounds, double page_x0, double page_x1);

// Whether the lines' middles sit on the middle of the paragraph while their left ends differ.
bool lines_centred(const edit::TextBlock& block, std::span<const PreviewRun> runs);

// --- Placing the job over the page ---

struct GlyphMetrics {
    std::function<float(char32_t, const PreviewFormat&)> advance;  // at the format's size
    std::function<float(const PreviewFormat&)> ascent;             // above the baseline
};

// Offsets are 32 bits: a paragraph's text is far shorter, and a long paragraph's keystroke copies
// every glyph, so their size is the keystroke's time.
struct PlacedGlyph {
    std::uint32_t byte = 0;   // of the character in the job's text
    std::uint32_t bytes = 1;  // its length; a line feed ends its row
    char32_t code = 0;
    std::uint32_t section = 0;
    float x = 0;  // left edge, relative to the paragraph's top-left corner on screen
    float advance = 0;
    float rise = 0;  // above the row's baseline, screen points: a raised footnote mark
};

struct PreviewRow {
    std::size_t first = 0;  // glyphs [first, end)
    std::size_t end = 0;
    std::size_t byte_start = 0;
    std::size_t byte_end = 0;  // after the row's last character (its line feed excluded)
    float top = 0;
    float height = 1;
    float baseline = 0;
    float left = 0;
    float width = 0;
    // The row reads from its right end: its glyphs, in the text's order, stand right to left.
    bool right_to_left = false;
};

struct PreviewLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<PreviewRow> rows;
    float width = 0;  // the rows' bounding box, from the paragraph's top-left corner
    float height = 0;
};

// The job laid out where `lines` set its characters (the page's own lines, or those the commit
// will write): a row per line, each character at its place, so the words break and stand
// exactly as they will on the page, justified lines' gaps in their word spaces. Characters are
// matched in order, white space aside; a hyphen that broke a word at a line feed may be gone
// from the lines (its halves joined). None when the characters don't match.
std::optional<PreviewLayout> place_laid_preview(const PreviewJob& job, const GlyphMetrics& metrics,
                                                std::span<const edit::LaidLine> lines,
                                                const std::array<double, 4>& block_box,
                                                float scale);

// The paragraph's line spacing in page units: the distance of the last two lines whose
// baselines differ, else the block's size times 1.2 (one line, no line feed) or 1.5.
double preview_line_spacing(std::span<const LineAnchor> anchors, double block_font_size,
                            std::size_t page_lines, bool text_has_line_feed);

struct CaretPlace {
    float x = 0;
    float top = 0;
    float height = 1;
};
CaretPlace caret_place(const PreviewLayout& layout, std::size_t byte);
// The byte offset of the character boundary nearest to the point.
std::size_t byte_at_point(const PreviewLayout& layout, float x, float y);
// Where the caret goes from `byte` by the rows as laid out (wrapped rows count, not only line
// feeds): `rows` rows down (negative: up) at the caret's x, staying put past the first or last
// row; or to the start or end of its own row.
std::size_t byte_rows_away(const PreviewLayout& layout, std::size_t byte, int rows);
std::size_t byte_at_row_edge(const PreviewLayout& layout, std::size_t byte, bool end);
// The highlighted rectangles (x0, y0, x1, y1) of the bytes between the two offsets.
std::vector<std::array<float, 4>> selection_rects(const PreviewLayout& layout, std::size_t from,
                                                  std::size_t to);

// The rows of `text` (a line feed between the page's lines) as the commit's plan sets its lines,
// the lines' non-blank characters matched in order; x from page x `left` at `scale` screen
// points a point: where each breaks, a stretched line's right end, and the letters' places of
// the lines it sets anew. Empty when the plan holds other characters.
std::vector<PlannedRow> planned_rows(std::string_view text,
                                     std::span<const edit::PlannedLine> planned_lines, double left,
                                     float scale);

// The paragraph's text as the editing library joins its lines: each line trimmed, a line
// ending in a hyphen that broke a word joined without it, one ending in a compound word's own
// hyphen joined with it, other lines with one space.
std::string join_paragraph_lines(std::string_view text);

// The line feeds of `text` (their bytes) after a compound word's own hyphen, which stays when
// join_paragraph_lines joins the lines.
std::vector<std::size_t> compound_line_feeds(std::string_view text);

}  // namespace folionix::ui::edit_text
