/*
 * Turns the drawing callbacks of one page into a list of glyph records with text, box and
 * direction. Marked-content calls keep a nesting depth, and the depths stored when an exclusion or
 * a replacement span opens tell which end call closes it. While a span is open its glyphs collect
 * in a separate list; closing it either merges them into one glyph that carries the replacement
 * text, hands them on singly, or drops them. Begin and end calls therefore have to arrive balanced
 * and in drawing order.
 */
#include "render/text_device.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "cos/text_string.hpp"
#include "render/glyph_trace.hpp"
#include "render/unicode.hpp"

namespace folionix::render {

namespace {

// Glyph boxes taller or wider than this come from broken matrices and would swallow the page.
constexpr float max_glyph_extent = 10000.0f;
// Glyphs of one replacement run must agree in direction up to this sine.
constexpr double same_direction_sine = 0.15;

// Refuses zero, negative, subnormal, infinite and NaN values alike.
bool is_normal_positive(double v) {
    return std::isnormal(v) && v > 0;
}

// The transform that applies `first` and then `then`; with row vectors the order matters, and
// swapping the arguments gives another matrix.
Matrix concat(const Matrix& first, const Matrix& then) {
    return Matrix{
        first.a * then.a + first.b * then.c,          first.a * then.b + first.b * then.d,
        first.c * then.a + first.d * then.c,          first.c * then.b + first.d * then.d,
        first.e * then.a + first.f * then.c + then.e, first.e * then.b + first.f * then.d + then.f};
}

// Quarter turn nearest to the direction: 0 along +x, 1 along +y, 2 along -x, 3 along -y. An exact
// diagonal counts as horizontal; (0.6, -0.8) gives 3.
std::uint8_t orientation_of(double dx, double dy) {
    if (std::fabs(dx) >= std::fabs(dy)) {
        return dx < 0 ? 2 : 0;
    }
    return dy > 0 ? 1 : 3;
}

Box bounds_of(const Quad& q) {
    Box b{q[0].x, q[0].y, q[0].x, q[0].y};
    for (const Point& p : q) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// Asked for every glyph, so a trace can be switched on for the pages read from then on.
bool text_debug_enabled() {
    return std::getenv("FOLIONIX_TEXT_DEBUG") != nullptr;
}

}  // namespace

// A width of 500 with a coefficient of 0.001 gives about 500; a zero or negative product, or a
// code beyond one byte, gives 600.
double type3_advance(std::uint32_t code, double width, double font_matrix_a) {
    if (code > 255) {
        return 600;
    }
    // In single precision, as the font's own numbers are: a width past its range, or so small
    // that it has lost its precision, is no width.
    const float advance =
        static_cast<float>(font_matrix_a) * static_cast<float>(width) * 1000.0f;
    return std::isnormal(advance) && advance > 0 ? advance : 600;
}

// An advance of zero or less counts as absent, so an outline 320 wide then yields 500 and one 700
// wide yields 700.
double outline_advance(std::optional<double> font_advance, double outline_width) {
    if (font_advance && *font_advance > 0) {
        return *font_advance;
    }
    return std::max(outline_width, 500.0);
}

bool has_visible_char(std::string_view utf8) {
    return any_code_point(utf8, [](char32_t c) { return c >= 0x20 && !(c >= 0x7F && c <= 0x9F); });
}

bool TextDevice::is_excluded_tag(std::string_view tag) const {
    if (exclusions_.exclude_tables) {
        static constexpr std::array<std::string_view, 7> table_tags{
            "TD", "TH", "TR", "TBody", "TFoot", "THead", "Table"};
        for (std::string_view t : table_tags) {
            if (t.size() == tag.size() && t == tag) {
                return true;
            }
        }
    }
    if (exclusions_.exclude_code && tag == "Code") {
        return true;
    }
    return exclusions_.exclude_images && tag == "Figure";
}

void TextDevice::begin_marked_content(std::string_view tag, bool has_mcid, std::uint32_t mcid) {
    if (depth_ < UINT64_MAX) {
        ++depth_;
    }
    // The depth is counted even inside excluded content, so that its end can be recognised. Nested
    // sequences leave exclusion_depth_ alone, and only the end of the outermost excluded one lifts
    // the exclusion.
    if (excluded_) {
        return;
    }
    if (is_excluded_tag(tag) ||
        (has_mcid && !exclusions_.mcids.empty() && exclusions_.mcids.contains(mcid))) {
        excluded_ = true;
        exclusion_depth_ = depth_;
    }
}

void TextDevice::begin_actual_text(std::string_view raw_string) {
    // Spans do not nest: the outer replacement text wins and also covers the glyphs of an inner
    // one.
    if (open_span_text_ || excluded_) {
        return;
    }
    open_span_text_ = cos::decode_text_string(raw_string);
    // The sequence that carries the text must already be counted by begin_marked_content;
    // otherwise the span would stay open until the enclosing sequence ends.
    open_span_depth_ = depth_;
    open_span_glyphs_.clear();
}

void TextDevice::end_marked_content() {
    // Both comparisons need the depth of the sequence being closed, so they run before the
    // decrement.
    if (open_span_text_ && depth_ == open_span_depth_) {
        end_replacement_span();
    }
    if (excluded_ && depth_ == exclusion_depth_) {
        excluded_ = false;
    }
    if (depth_ > 0) {
        --depth_;
    }
}

void TextDevice::draw_glyph(const DrawnGlyph& glyph, const Matrix& page,
                            const Matrix& glyph_transform, DrawMode mode) {
    const bool in_span = open_span_text_.has_value();
    if (excluded_ || (exclusions_.exclude_images && mode == DrawMode::Invisible)) {
        // The replacement text stands for the whole span, including this left-out glyph, so the
        // span can no longer be merged.
        if (in_span) {
            span_had_excluded_ = true;
        }
        return;
    }
    const bool debug = text_debug_enabled();
    const char* kind = glyph.kind == GlyphFontKind::Type3 ? "t3" : "ol";
    // Inside a span a glyph without a mapping is kept with empty text, because its box still
    // counts towards the merged glyph.
    if (!glyph.unicode && !in_span) {
        if (debug) {
            std::fputs(
                fmt::format("NOUNICODE {} {}\n", kind, trace_matrix(concat(glyph_transform, page)))
                    .c_str(),
                stderr);
        }
        return;
    }
    std::string text = glyph.unicode.value_or(std::string());
    if (!in_span && !has_visible_char(text)) {
        return;
    }
    if (debug) {
        std::fputs(fmt::format("{} {} transform={} glyph_transform={}\n", kind, trace_text(text),
                               trace_matrix(page), trace_matrix(glyph_transform))
                       .c_str(),
                   stderr);
    }

    const Matrix m = concat(glyph_transform, page);
    // From glyph units to em units: an advance of 500 becomes 0.5. The box is one em tall, from
    // 0.2 below the baseline to 0.8 above, whatever the glyph's real outline.
    const double adv = glyph.advance / 1000.0;
    const double lo = -0.2;
    const double hi = 0.8;
    Quad quad;
    // In both writing modes corner 0 to corner 1 runs along the writing direction and corner 0 to
    // corner 3 across it; merge_replacement_run measures the line height from that order.
    if (glyph.vertical) {
        quad = {m.apply(0, hi), m.apply(0, lo), m.apply(adv, lo), m.apply(adv, hi)};
    } else {
        quad = {m.apply(0, lo), m.apply(adv, lo), m.apply(adv, hi), m.apply(0, hi)};
    }
    const Box rect = bounds_of(quad);
    if (!std::isfinite(rect.x0) || !std::isfinite(rect.y0) || !std::isfinite(rect.x1) ||
        !std::isfinite(rect.y1) || rect.x1 - rect.x0 > max_glyph_extent ||
        rect.y1 - rect.y0 > max_glyph_extent) {
        return;
    }

    // Direction of the glyph's x axis (its downward y axis in vertical writing).
    double dx = glyph.vertical ? -m.c : m.a;
    double dy = glyph.vertical ? -m.d : m.b;
    const double len = std::hypot(dx, dy);
    // A collapsed or overflowing matrix gives no usable direction, so the glyph counts as running
    // along +x instead of being divided by a bad length.
    if (is_normal_positive(len) && std::isfinite(len)) {
        dx /= len;
        dy /= len;
    } else {
        dx = 1;
        dy = 0;
    }

    GlyphRecord record;
    record.direction_x = dx;
    record.direction_y = dy;
    record.orientation = orientation_of(dx, dy);
    record.text = std::move(text);
    record.rect = rect;
    record.quad = quad;
    record.direction_single = Point{static_cast<float>(dx), static_cast<float>(dy)};
    std::vector<GlyphRecord>& to = in_span ? open_span_glyphs_ : glyphs_;
    // A page of text has thousands of glyphs: skip the first rounds of doubling.
    if (to.capacity() == 0)
        to.reserve(in_span ? 16 : 1024);
    to.push_back(std::move(record));
}

void TextDevice::end_replacement_span() {
    if (!open_span_text_) {
        return;
    }
    // The span's state is taken out and reset before any decision, so each return below leaves the
    // device ready for the next span, and a further call does nothing.
    std::string text = std::move(*open_span_text_);
    open_span_text_.reset();
    std::vector<GlyphRecord> span_glyphs = std::move(open_span_glyphs_);
    open_span_glyphs_.clear();
    const bool had_excluded = span_had_excluded_;
    span_had_excluded_ = false;

    if (had_excluded) {
        // Kept glyphs are dropped together with the excluded ones here; mixed_ records that this
        // happened. A span whose glyphs were all left out loses nothing more.
        if (!span_glyphs.empty()) {
            mixed_ = true;
        }
        return;
    }
    std::optional<GlyphRecord> merged = merge_replacement_run(span_glyphs, text);
    // Without a merge the replacement text is discarded and the glyphs keep their own texts. Those
    // let in without visible text are filtered out now.
    if (!merged) {
        for (GlyphRecord& g : span_glyphs) {
            if (has_visible_char(g.text)) {
                glyphs_.push_back(std::move(g));
            }
        }
        return;
    }
    ReplacementSpan span;
    for (const GlyphRecord& g : span_glyphs) {
        if (has_visible_char(g.text)) {
            span.covered.emplace_back(g.text, g.rect);
        }
    }
    // Replacement text with nothing visible removes the covered glyphs and adds none; the span is
    // still recorded, with merged false. Otherwise the index is read before the append, so it
    // names the merged glyph as long as the list is not reordered.
    if (has_visible_char(text)) {
        span.merged = true;
        span.index = glyphs_.size();
        glyphs_.push_back(std::move(*merged));
    }
    span.text = std::move(text);
    spans_.push_back(std::move(span));
}

std::optional<GlyphRecord> merge_replacement_run(std::span<const GlyphRecord> run,
                                                 std::string text) {
    if (run.empty()) {
        return std::nullopt;
    }
    const double dx = run[0].direction_x;
    const double dy = run[0].direction_y;
    for (const GlyphRecord& g : run) {
        const double dot = dx * g.direction_x + dy * g.direction_y;
        const double cross = dx * g.direction_y - dy * g.direction_x;
        // Each glyph is compared with the first, not its neighbour, so a slow curve fails too once
        // it has turned about 8.6 degrees. The dot product rejects opposite directions, whose sine
        // is also near zero, and the negated tests make NaN fail.
        if (!(dot > 0) || !(std::fabs(cross) <= same_direction_sine)) {
            return std::nullopt;
        }
    }
    // The normal is the direction turned a quarter; projecting the corners on both axes gives a
    // tight box for slanted text as well.
    const double nx = -dy;
    const double ny = dx;
    double along_min = INFINITY, along_max = -INFINITY;
    double across_min = INFINITY, across_max = -INFINITY;
    for (const GlyphRecord& g : run) {
        for (const Point& p : g.quad) {
            const double along = p.x * dx + p.y * dy;
            const double across = p.x * nx + p.y * ny;
            along_min = std::min(along_min, along);
            along_max = std::max(along_max, along);
            across_min = std::min(across_min, across);
            across_max = std::max(across_max, across);
        }
    }
    if (!std::isfinite(along_min) || !std::isfinite(along_max) || !std::isfinite(across_min) ||
        !std::isfinite(across_max)) {
        return std::nullopt;
    }
    const Quad& first = run[0].quad;
    const double r = (first[0].x * nx + first[0].y * ny) - (first[3].x * nx + first[3].y * ny);
    // For a first glyph 10 high, a run may extend up to 20 across the line; beyond that it
    // probably spans several lines and one box would cover too much.
    if (!(2 * std::fabs(r) >= across_max - across_min)) {
        return std::nullopt;
    }
    // The sign of r tells on which side corner 0 lies, so the merged quad keeps the corner order
    // of its glyphs. With corner 0 at -2 and corner 3 at 8, r is -10 and s becomes the minimum.
    const double s = r >= 0 ? across_max : across_min;
    const double e = r >= 0 ? across_min : across_max;
    auto corner = [&](double along, double across) {
        return Point{static_cast<float>(along * dx + across * nx),
                     static_cast<float>(along * dy + across * ny)};
    };
    GlyphRecord merged;
    merged.direction_x = dx;
    merged.direction_y = dy;
    merged.orientation = run[0].orientation;
    merged.text = std::move(text);
    merged.quad = {corner(along_min, s), corner(along_max, s), corner(along_max, e),
                   corner(along_min, e)};
    merged.rect = bounds_of(merged.quad);
    merged.direction_single = Point{static_cast<float>(dx), static_cast<float>(dy)};
    return merged;
}

}  // namespace folionix::render
