/*
 * Plans the wrapped lines of a text box and writes them as one PDF text object. LinePlans hands
 * out one plan per line, plan_shaped_lines collects them, and write_shaped_text_box turns the
 * collected plans into operators after building the fonts for their clusters. Each line is handled
 * in two passes: glyphs get their x positions from left to right, then are written in reading
 * order. That works because every string carries its own absolute position, so the drawing order
 * doesn't affect where it lands.
 */
#include "edit/objects/shaped_text_box.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "annot/format_number.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "edit/objects/text_box_layout.hpp"
#include "edit/objects/text_font.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/standard_font_tables.hpp"
#include "fonts/winansi.hpp"

namespace folionix::edit {
namespace {

using annot::format_number;

// std::clamp would pass NaN through, and NaN must not reach the colour operands, so it becomes 0.
double clamp_unit(double v) {
    return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
}

// One string shown at its own place on the line.
struct PlacedShow {
    std::string font;
    double x = 0;
    std::string bytes;
};

bool holds_right_to_left(const LinePlan& line) {
    return line.right_to_left ||
           std::ranges::any_of(line.logical, [](const RunOrder& o) { return o.right_to_left; });
}

// The runs as the text reads; a plan without the order runs as placed, or all reversed.
std::vector<RunOrder> drawing_order(const LinePlan& line) {
    // Without a stored order, three runs of a right-to-left line come out as 2, 1, 0, each marked
    // right to left, while a left-to-right line gives 0, 1, 2.
    if (!line.logical.empty())
        return line.logical;
    std::vector<RunOrder> order;
    for (std::size_t r = 0; r < line.runs.size(); ++r)
        order.push_back(RunOrder{r, line.right_to_left});
    if (line.right_to_left)
        std::ranges::reverse(order);
    return order;
}

bool runs_backwards(const LinePlan& line, std::size_t run) {
    for (const RunOrder& order : drawing_order(line))
        if (order.run == run)
            return order.right_to_left;
    return false;
}

}  // namespace

// Each line can be planned once: the position advances before planning, even when that fails, and
// the text is moved out into the plan. The AddedText is held by reference and must outlive this
// object.
Result<std::optional<LinePlan>> LinePlans::next() {
    if (at_ == lines_.size())
        return std::nullopt;
    TextBoxLine& line = lines_[at_++];
    FallbackPlan plan = FOLIONIX_TRY(plan_line(text_, line.text, line.right_to_left));
    return LinePlan{std::move(line.text), std::move(plan.runs), line.right_to_left, plan.width,
                    std::move(plan.logical)};
}

Result<std::vector<LinePlan>> plan_shaped_lines(const AddedText& text) {
    std::vector<LinePlan> plans;
    LinePlans lines(text);
    while (std::optional<LinePlan> plan = FOLIONIX_TRY(lines.next()))
        plans.push_back(std::move(*plan));
    return plans;
}

// Building the fonts is the one step that can fail, and it comes first. The operators gather in a
// local string, so `content` gains either the whole text object or nothing.
Result<void> write_shaped_text_box(cos::Document& document, const AddedText& text,
                                   const std::vector<LinePlan>& lines,
                                   const cos::Dictionary& page_fonts, cos::Dictionary& item_fonts,
                                   std::string& content, const OutlineSource& outline) {
    const ClusterFonts fonts_of =
        FOLIONIX_TRY(build_cluster_fonts(document, lines, page_fonts, item_fonts, outline));
    // A face name such as "Times-Bold" gives "FXFTimesBold", the key the caller must register.
    std::string face_resource = "FXF" + standard_face_name(text);
    std::erase(face_resource, '-');
    const auto& widths = fonts::STANDARD_WIDTHS[static_cast<std::size_t>(standard_width_row(text))];
    const double left = std::min(text.x0, text.x1);
    const double right = std::max(text.x0, text.x1);
    const double top = std::max(text.y0, text.y1);
    const double box_width = right - left;

    std::string out =
        fmt::format("BT {} {} {} rg\n", format_number(clamp_unit(text.r)),
                    format_number(clamp_unit(text.g)), format_number(clamp_unit(text.b)));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LinePlan& line = lines[i];
        // Readers take a right-to-left line's glyphs in the order they are drawn, and one
        // that honours a span lays its text out left to right before reversing it: such a
        // line carries its text in the glyphs' ToUnicode maps only.
        const bool spanned = !holds_right_to_left(line);
        if (spanned)
            out += fmt::format("/Span <</ActualText <FEFF{}>>> BDC\n", base::utf16_hex(line.text));
        const auto spaces = static_cast<double>(std::ranges::count(line.text, ' '));
        double tw = 0;
        if (text.align == 3 && i + 1 < lines.size() && spaces > 0)
            tw = std::max(box_width - line.width, 0.0) / spaces;
        // A justified right-to-left line that is stretched starts at the left edge again, while
        // its unstretched last line sits against the right edge.
        double x = left;
        if (text.align == 1)
            x = left + (box_width - line.width) * 0.5;
        else if (text.align == 2)
            x = right - line.width;
        else if (text.align == 3 && line.right_to_left)
            x = right - line.width - spaces * tw;
        // Baselines are 1.2 sizes apart, the first 0.95 below the top: at size 10 they lie 9.5,
        // 21.5 and 33.5 under it.
        const double y = top - (static_cast<double>(i) * 1.2 + 0.95) * text.size;
        // Every glyph is placed left to right first, then drawn in the order of the text.
        std::vector<std::vector<PlacedShow>> placed(line.runs.size());
        for (std::size_t r = 0; r < line.runs.size(); ++r) {
            const LineRun& run = line.runs[r];
            if (const auto* plain = std::get_if<PlainLineRun>(&run)) {
                const std::string bytes = fonts::winansi_text(plain->text);
                // A reversed run is drawn a character at a time, so that it can be drawn back
                // to front; the rest as one string.
                const bool reversed = runs_backwards(line, r);
                std::string chunk;
                double chunk_x = x;
                for (const char b : bytes) {
                    // Each character of a reversed run records its own start; otherwise chunk_x
                    // stays at the start of the run.
                    if (reversed)
                        chunk_x = x;
                    chunk.push_back(b);
                    // Widths are in thousandths of the size, so 500 at size 12 advances 6. The
                    // extra for a space must equal the Tw written below, or the strings that
                    // follow would no longer meet this one.
                    x += text.size * widths[static_cast<unsigned char>(b)] / 1000 +
                         (b == ' ' ? tw : 0);
                    if (reversed) {
                        placed[r].push_back(PlacedShow{face_resource, chunk_x, chunk});
                        chunk.clear();
                    }
                }
                if (!chunk.empty())
                    placed[r].push_back(PlacedShow{face_resource, chunk_x, chunk});
                continue;
            }
            for (const fonts::FallbackCluster& cluster : std::get<ShapedLineRun>(run).clusters) {
                const std::size_t index = fonts_of.index_of(cluster).value_or(0);
                // Codes start at 1 in every font, so code 0 is unused: index 0 is code 1 of the
                // first font, and index kClustersPerFont is code 1 of the second.
                const char code = static_cast<char>(index % kClustersPerFont + 1);
                placed[r].push_back(
                    PlacedShow{fonts_of.fonts[index / kClustersPerFont], x, std::string(1, code)});
                // Shaped spaces take their share of the justification through the position alone,
                // as each cluster is placed by its own Tm.
                x += cluster.advance * text.size + (cluster.text == " " ? tw : 0);
            }
        }
        // Reset for each line so that the first string selects its font again; the word spacing is
        // written along with the standard face and can differ from line to line.
        std::optional<std::string> current;
        for (const RunOrder& order : drawing_order(line)) {
            std::vector<PlacedShow>& shows = placed[order.run];
            // Only the order of drawing changes here; the positions were fixed in the first pass.
            if (order.right_to_left)
                std::ranges::reverse(shows);
            for (const PlacedShow& show : shows) {
                if (current != show.font) {
                    out += fmt::format("/{} {} Tf ", show.font, format_number(text.size));
                    if (show.font == face_resource)
                        out += fmt::format("{} Tw ", format_number(tw));
                    current = show.font;
                }
                out += fmt::format("1 0 0 1 {} {} Tm {} Tj\n", format_number(show.x),
                                   format_number(y), fonts::pdf_literal_string(show.bytes));
            }
        }
        if (spanned)
            out += "EMC\n";
    }
    out += "ET\n";
    content += out;
    return {};
}

}  // namespace folionix::edit
