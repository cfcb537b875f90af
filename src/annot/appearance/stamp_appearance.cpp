/*
 * Draws a standard stamp as PDF operators and wraps them with their resources in a Form. The
 * stamp's table entry picks the branch: a sign-here kind becomes a filled tag pointing left, while
 * the other kinds get a tinted rounded frame. Both branches leave a text colour for the label,
 * which is then shrunk to fit and centred in the space beside the shape's margins. The operators
 * refer to GS0, HelvB and Helv by name, so the resources must carry the same keys.
 */
#include "annot/appearance/stamp_appearance.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "annot/format_number.hpp"
#include "annot/standard_font_dict.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/text_width.hpp"
#include "fonts/winansi.hpp"

namespace folionix::annot {
namespace {

constexpr double kStampCornerKappa = 0.55228475;

std::string frame_numbers(std::initializer_list<double> values) {
    std::string text;
    for (const double v : values) {
        if (!text.empty())
            text += ' ';
        text += format_number(v);
    }
    return text;
}

// Traces the frame from the bottom edge through right, top and left, with one cubic per corner.
// Each control point lies k from the arc's end along the straight edge; with r = 8, k is about
// 4.42. `h B` closes the path, then fills and strokes it with the colours already set.
std::string rounded_frame(double left, double bottom, double right, double top, double r) {
    const double k = kStampCornerKappa * r;
    return fmt::format(
        "{} m {} l {} c {} l {} c {} l {} c {} l {} c h B\n", frame_numbers({left + r, bottom}),
        frame_numbers({right - r, bottom}),
        frame_numbers({right - r + k, bottom, right, bottom + r - k, right, bottom + r}),
        frame_numbers({right, top - r}),
        frame_numbers({right, top - r + k, right - r + k, top, right - r, top}),
        frame_numbers({left + r, top}),
        frame_numbers({left + r - k, top, left, top - r + k, left, top - r}),
        frame_numbers({left, bottom + r}),
        frame_numbers({left, bottom + r - k, left + r - k, bottom, left + r, bottom}));
}

}  // namespace

cos::Stream stamp_appearance(const FormBox& box, StandardStamp stamp, Rgb colour,
                             const std::optional<std::string>& by_line, double opacity,
                             cos::Dictionary resources) {
    const auto [x0, y0, x1, y1] = box;
    const StampInfo& info = stamp_info(stamp);
    const bool sign_here = info.kind == StampKind::SignHere;
    const double h = y1 - y0;
    // The line grows with the box but stays within 1 to 3: a height of 30 gives 2.1, a height of
    // 60 gives 3.
    const double lw = std::clamp(h * 0.07, 1.0, 3.0);
    // Half of a stroke falls outside its path, so the path moves in by that half plus 0.5;
    // otherwise the BBox would clip the border.
    const double inset = lw / 2 + 0.5;
    const double left = x0 + inset;
    const double right = x1 - inset;
    const double bottom = y0 + inset;
    const double top = y1 - inset;

    std::string content;
    // The caller must have put GS0 in `resources` for this case; an opaque stamp never names it.
    if (opacity < 1)
        content += "/GS0 gs\n";
    Rgb text_colour = colour;
    if (sign_here) {
        content += write_fill_rgb(colour) + write_stroke_rgb(colour);
        content += fmt::format("{} w 1 j\n", format_number(lw));
        const double shoulder = x0 + 0.45 * h;
        content += fmt::format("{} m {} l {} l {} l {} l h B\n", frame_numbers({left, y0 + h / 2}),
                               frame_numbers({shoulder, top}), frame_numbers({right, top}),
                               frame_numbers({right, bottom}), frame_numbers({shoulder, bottom}));
        text_colour = {1, 1, 1};
    } else {
        // Mixes 12% of the colour into near-white: red (0.8, 0.1, 0.1) becomes (0.976, 0.892,
        // 0.892).
        const Rgb tint{0.88 + 0.12 * colour.r, 0.88 + 0.12 * colour.g, 0.88 + 0.12 * colour.b};
        content += write_fill_rgb(tint) + write_stroke_rgb(colour);
        content += fmt::format("{} w\n", format_number(lw));
        content += rounded_frame(left, bottom, right, top, std::min(h * 0.2, 8.0));
    }

    // On a tag the text starts at the shoulder, where the full height begins, so it stays clear of
    // the point.
    const double text_left = sign_here ? x0 + 0.45 * h : x0 + 2 * lw;
    const double text_width = x1 - 2 * lw - text_left;
    const double fit = text_width - 4;
    // In a box too narrow for any text the fitted size would turn negative and mirror the label.
    if (fit > 0) {
        double size = h * (by_line ? 0.5 : 0.52);
        double label_width = fonts::helvetica_text_width(info.label, size) * kStampLabelWidthFactor;
        if (label_width > fit) {
            // Width is proportional to font size, so one division fits the label: 120 wide at size
            // 15 with 90 free gives 11.25.
            size = fit / label_width * size;
            label_width = fit;
        }
        // Without a By line, 0.72 of the size counts as the label's height and is centred: h = 30
        // and size 15 give 9.6 above the bottom. With one, the baseline stays at 0.48 h even when
        // the label shrinks.
        const double baseline = by_line ? y0 + h * 0.48 : y0 + (h - 0.72 * size) / 2;
        content += fmt::format(
            "BT\n{}/HelvB {} Tf\n1 0 0 1 {} {} Tm {} Tj\n", write_fill_rgb(text_colour),
            format_number(size), format_number(text_left + (text_width - label_width) / 2),
            format_number(baseline), fonts::pdf_literal_string(fonts::winansi_text(info.label)));
        if (by_line) {
            double by_size = h * 0.22;
            // No widening factor here, since this line is drawn in the regular Helvetica that the
            // widths belong to.
            double by_width = fonts::helvetica_text_width(*by_line, by_size);
            if (by_width > fit) {
                by_size = fit / by_width * by_size;
                by_width = fit;
            }
            // Tm sets an absolute position, so the label's own offset doesn't carry over; the fill
            // colour does.
            content += fmt::format("/Helv {} Tf\n1 0 0 1 {} {} Tm {} Tj\n", format_number(by_size),
                                   format_number(text_left + (text_width - by_width) / 2),
                                   format_number(y0 + h * 0.18),
                                   fonts::pdf_literal_string(fonts::winansi_text(*by_line)));
        }
        content += "ET\n";
    }

    cos::Dictionary fonts;
    fonts.set("HelvB", helvetica_font_dict("Helvetica-Bold"));
    fonts.set("Helv", helvetica_font_dict("Helvetica"));
    resources.set("Font", std::move(fonts));
    return appearance_stream(box, content, std::move(resources));
}

}  // namespace folionix::annot
