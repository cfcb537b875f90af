#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "render/text_types.hpp"

namespace folionix::render {

// What a word count leaves out of a page's text.
struct TextExclusions {
    std::unordered_set<std::uint32_t> mcids;
    bool exclude_tables = false;
    bool exclude_code = false;
    bool exclude_images = false;  // Figure content and invisible (OCR) text
};

// A replacement-text span that was collapsed into one glyph.
struct ReplacementSpan {
    bool merged = false;      // a merged glyph was appended to the glyph list
    std::uint64_t index = 0;  // its position there
    std::string text;
    std::vector<std::pair<std::string, Box>> covered;  // visible glyphs of the span
};

// An affine transform in the PDF row-vector form: x' = a x + c y + e, y' = b x + d y + f.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point apply(double x, double y) const {
        return Point{static_cast<float>(a * x + c * y + e), static_cast<float>(b * x + d * y + f)};
    }
};

enum class GlyphFontKind : std::uint8_t { Outline, Type3 };
enum class DrawMode : std::uint8_t { Fill, Stroke, Invisible };

// One glyph as the page interpreter draws it. `advance` is in glyph units (1000 per em), already
// worked out by type3_advance or outline_advance; the glyph transform maps em units.
struct DrawnGlyph {
    GlyphFontKind kind = GlyphFontKind::Outline;
    std::uint32_t code = 0;
    std::int32_t gid = 0;
    std::optional<std::string> unicode;  // absent when the interpreter has no mapping
    bool vertical = false;
    double advance = 0;
};

// Advance of a Type 3 glyph: its width times the font matrix's first coefficient.
double type3_advance(std::uint32_t code, double width, double font_matrix_a);
// Advance of an outline glyph: the font's advance, else its outline's width but at least 500.
double outline_advance(std::optional<double> font_advance, double outline_width);

// A character is visible from U+0020 on, except the C1 controls U+007F..U+009F.
bool has_visible_char(std::string_view utf8);

// Collects the glyphs of one page from the interpreter's callbacks, leaving out excluded
// marked content and collapsing ActualText spans into single glyphs.
class TextDevice {
public:
    explicit TextDevice(TextExclusions exclusions) : exclusions_(std::move(exclusions)) {}

    void begin_marked_content(std::string_view tag, bool has_mcid, std::uint32_t mcid);
    void begin_actual_text(std::string_view raw_string);
    void end_marked_content();
    void draw_glyph(const DrawnGlyph& glyph, const Matrix& page, const Matrix& glyph_transform,
                    DrawMode mode);
    // Closes a span left open; also called once drawing is done.
    void end_replacement_span();

    const std::vector<GlyphRecord>& glyphs() const { return glyphs_; }
    std::vector<GlyphRecord>& glyphs() { return glyphs_; }
    const std::vector<ReplacementSpan>& spans() const { return spans_; }
    bool mixed() const { return mixed_; }
    std::uint64_t depth() const { return depth_; }
    bool excluded() const { return excluded_; }

private:
    bool is_excluded_tag(std::string_view tag) const;

    bool excluded_ = false;
    std::uint64_t exclusion_depth_ = 0;
    std::vector<GlyphRecord> glyphs_;
    std::vector<ReplacementSpan> spans_;
    std::optional<std::string> open_span_text_;
    std::uint64_t open_span_depth_ = 0;
    std::vector<GlyphRecord> open_span_glyphs_;
    TextExclusions exclusions_;
    std::uint64_t depth_ = 0;
    bool span_had_excluded_ = false;
    bool mixed_ = false;
};

// Collapses a run of glyphs into one glyph carrying `text`; nothing when the run is empty, turns
// or is taller than its first glyph allows.
std::optional<GlyphRecord> merge_replacement_run(std::span<const GlyphRecord> run,
                                                 std::string text);

}  // namespace folionix::render
