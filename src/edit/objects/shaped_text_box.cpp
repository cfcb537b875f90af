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

double clamp_unit(double v) {
    return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
}

}  // namespace

Result<std::vector<LinePlan>> plan_shaped_lines(const AddedText& text) {
    std::vector<LinePlan> plans;
    for (TextBoxLine& line : wrap_text_box(text)) {
        FallbackPlan plan = FOLIONIX_TRY(plan_line(text, line.text, line.right_to_left));
        plans.push_back(
            LinePlan{std::move(line.text), std::move(plan.runs), line.right_to_left, plan.width});
    }
    return plans;
}

Result<void> write_shaped_text_box(cos::Document& document, const AddedText& text,
                                   const std::vector<LinePlan>& lines,
                                   const cos::Dictionary& page_fonts, cos::Dictionary& item_fonts,
                                   std::string& content, const OutlineSource& outline) {
    const ClusterFonts fonts_of =
        FOLIONIX_TRY(build_cluster_fonts(document, lines, page_fonts, item_fonts, outline));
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
        out += fmt::format("/Span <</ActualText <FEFF{}>>> BDC\n", base::utf16_hex(line.text));
        const auto spaces = static_cast<double>(std::ranges::count(line.text, ' '));
        double tw = 0;
        if (text.align == 3 && i + 1 < lines.size() && spaces > 0)
            tw = std::max(box_width - line.width, 0.0) / spaces;
        double x = left;
        if (text.align == 1)
            x = left + (box_width - line.width) * 0.5;
        else if (text.align == 2)
            x = right - line.width;
        else if (text.align == 3 && line.right_to_left)
            x = right - line.width - spaces * tw;
        const double y = top - (static_cast<double>(i) * 1.2 + 0.95) * text.size;
        std::optional<std::string> current;
        for (const LineRun& run : line.runs) {
            if (const auto* plain = std::get_if<PlainLineRun>(&run)) {
                const std::string bytes = fonts::winansi_text(plain->text);
                out += fmt::format("/{} {} Tf {} Tw 1 0 0 1 {} {} Tm {} Tj\n", face_resource,
                                   format_number(text.size), format_number(tw), format_number(x),
                                   format_number(y), fonts::pdf_literal_string(bytes));
                double units = 0;
                for (const char b : bytes)
                    units += widths[static_cast<unsigned char>(b)];
                x += text.size * units / 1000 +
                     tw * static_cast<double>(std::ranges::count(plain->text, ' '));
                current = face_resource;
                continue;
            }
            for (const fonts::FallbackCluster& cluster : std::get<ShapedLineRun>(run).clusters) {
                const std::size_t index = fonts_of.index_of(cluster).value_or(0);
                const std::string& font = fonts_of.fonts[index / kClustersPerFont];
                if (current != font) {
                    out += fmt::format("/{} {} Tf ", font, format_number(text.size));
                    current = font;
                }
                const char code = static_cast<char>(index % kClustersPerFont + 1);
                out += fmt::format("1 0 0 1 {} {} Tm {} Tj\n", format_number(x), format_number(y),
                                   fonts::pdf_literal_string(std::string_view(&code, 1)));
                x += cluster.advance * text.size + (cluster.text == " " ? tw : 0);
            }
        }
        out += "EMC\n";
    }
    out += "ET\n";
    content += out;
    return {};
}

}  // namespace folionix::edit
