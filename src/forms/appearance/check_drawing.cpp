#include "forms/appearance/check_drawing.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cos/text_string.hpp"
#include "forms/appearance/helpers.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

// The four-curve approximation of a circle puts its control points this far along the tangent.
constexpr double kCircleControl = 0.5523;

std::string dn(double value) {
    return format_number(value);
}

std::optional<cos::Dictionary> entry_dict(const cos::Document& document,
                                          const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* entry = dict.get(key);
    return entry ? document.resolve_dict(*entry) : std::nullopt;
}

// A tenth of the box's shorter side, but at least 1: a side of 20 gives 2, a side of 8 gives 1.
double check_line_width(double m) {
    return std::max(0.1 * m, 1.0);
}

// Writes the path without a closing operator, because f closes open subpaths itself. The colour
// stays set afterwards.
std::string bevel(std::string_view colour, const std::vector<std::pair<double, double>>& points) {
    std::string out = fmt::format("{}\n", colour);
    for (std::size_t i = 0; i < points.size(); ++i) {
        out +=
            fmt::format("{} {} {} ", dn(points[i].first), dn(points[i].second), i == 0 ? "m" : "l");
    }
    out += "f\n";
    return out;
}

}  // namespace

BackgroundBorder background_and_border(const cos::Document& document, const cos::Dictionary& widget,
                                       double bw, double bh) {
    BackgroundBorder result;
    const auto mk = entry_dict(document, widget, "MK");
    // Null when the widget has no MK; both colour lookups below are given that null.
    const cos::Dictionary* mk_dict = mk ? &*mk : nullptr;
    // The background goes first because later operators paint over earlier ones, and the border
    // has to end up on top.
    if (const auto background = mk_colour_operator(document, mk_dict, "BG")) {
        result.operators += fmt::format("{}\n0 0 {} {} re f\n", *background, dn(bw), dn(bh));
    }

    const auto bs = entry_dict(document, widget, "BS");
    // Stays at 1 when BS or its W is missing, or when W is not a number.
    double w = 1;
    std::optional<std::string_view> style;
    if (bs) {
        if (const cos::Object* width = bs->get("W")) {
            if (const auto value = document.resolve(*width)->as_number()) {
                // A negative width becomes 0, which the check below treats as no border.
                w = std::max(*value, 0.0);
            }
        }
        style = bs->get_name("S");
    }
    const auto border = mk_colour_operator(document, mk_dict, "BC");
    // Written as a negation so that a NaN width also ends here. The inset stays 0 and the
    // background, if there was one, is still returned.
    if (!border || !(w > 0)) {
        return result;
    }
    const std::string stroke = stroke_colour_operator(*border);
    // A missing style or one longer than a letter counts as S. Other single letters match none of
    // the branches below and come out as a plain solid frame too.
    const char kind = style && style->size() == 1 ? style->front() : 'S';
    // A stroke is centred on its path, so a line at height w / 2 covers the strip from 0 to w.
    // Only the bottom edge is drawn, and the return skips the frame.
    if (kind == 'U') {
        result.operators += fmt::format("{}\n{} w\n0 {} m {} {} l S\n", stroke, dn(w), dn(w / 2),
                                        dn(bw), dn(w / 2));
        result.inset = w;
        return result;
    }
    result.operators += fmt::format("{}\n{} w\n", stroke, dn(w));
    if (kind == 'D') {
        result.operators += "[3] 0 d\n";
    }
    // The path runs half a line width inside the box so that the stroke doesn't spill over. With
    // bw = 100 and w = 2 it starts at 1 and is 98 wide, and the stroke covers 0 to 2 on the left.
    // The dash pattern is reset afterwards so that it can't reach later drawing.
    result.operators +=
        fmt::format("{} {} {} {} re S\n[] 0 d\n", dn(w / 2), dn(w / 2), dn(bw - w), dn(bh - w));
    result.inset = w;
    if (kind == 'B' || kind == 'I') {
        const bool beveled = kind == 'B';
        // The left and top edges, as an L-shaped band between w and 2w from the box edge. For a
        // 100 x 20 box with w = 1 it runs (1,1), (1,19), (99,19), (98,18), (2,18), (2,2).
        result.operators += bevel(beveled ? "1 g" : "0.5 g", {{w, w},
                                                              {w, bh - w},
                                                              {bw - w, bh - w},
                                                              {bw - 2 * w, bh - 2 * w},
                                                              {2 * w, bh - 2 * w},
                                                              {2 * w, 2 * w}});
        // The right and bottom edges. This band shares its corner points with the first one, so
        // the two meet along diagonals without gap or overlap.
        result.operators += bevel(beveled ? "0.5 g" : "0.75 g", {{bw - w, bh - w},
                                                                 {bw - w, w},
                                                                 {w, w},
                                                                 {2 * w, 2 * w},
                                                                 {bw - 2 * w, 2 * w},
                                                                 {bw - 2 * w, bh - 2 * w}});
        // The bevel takes a second band of width w inside the frame, so content has to start twice
        // as far in.
        result.inset = 2 * w;
    }
    return result;
}

std::string filled_polygon(const std::vector<std::pair<double, double>>& points) {
    std::string out = "0 g\n";
    for (std::size_t i = 0; i < points.size(); ++i) {
        out +=
            fmt::format("{} {} {} ", dn(points[i].first), dn(points[i].second), i == 0 ? "m" : "l");
    }
    out += "h f\n";
    return out;
}

// Sizes derive from the shorter side and positions from the centre, so in a wide box the symbol
// keeps its proportions.
std::string check_symbol(CheckStyle style, double bw, double bh) {
    const double cx = bw / 2;
    const double cy = bh / 2;
    const double m = std::min(bw, bh);
    switch (style) {
        case CheckStyle::Check:
            // Three points joined with round caps and joins. In a 20 x 20 box they are (4.4, 10),
            // (8.4, 5.6) and (16, 15), with a line width of 2.
            return fmt::format("0 G\n{} w 1 J 1 j\n{} {} m {} {} l {} {} l S\n",
                               dn(check_line_width(m)), dn(cx - 0.28 * m), dn(cy),
                               dn(cx - 0.08 * m), dn(cy - 0.22 * m), dn(cx + 0.3 * m),
                               dn(cy + 0.25 * m));
        case CheckStyle::Circle: {
            const double r = 0.25 * m;
            const double k = kCircleControl * r;
            // Starts at the rightmost point and goes counter-clockwise over top, left and bottom,
            // one curve per quarter. In a 20 x 20 box r is 5 and k is 2.7615.
            return fmt::format(
                "0 g\n{} {} m {} {} {} {} {} {} c {} {} {} {} {} {} c {} {} {} {} {} {} c "
                "{} {} {} {} {} {} c f\n",
                dn(cx + r), dn(cy), dn(cx + r), dn(cy + k), dn(cx + k), dn(cy + r), dn(cx),
                dn(cy + r), dn(cx - k), dn(cy + r), dn(cx - r), dn(cy + k), dn(cx - r), dn(cy),
                dn(cx - r), dn(cy - k), dn(cx - k), dn(cy - r), dn(cx), dn(cy - r), dn(cx + k),
                dn(cy - r), dn(cx + r), dn(cy - k), dn(cx + r), dn(cy));
        }
        case CheckStyle::Cross: {
            const double r = 0.25 * m;
            return fmt::format("0 G\n{} w 1 J\n{} {} m {} {} l S\n{} {} m {} {} l S\n",
                               dn(check_line_width(m)), dn(cx - r), dn(cy - r), dn(cx + r),
                               dn(cy + r), dn(cx - r), dn(cy + r), dn(cx + r), dn(cy - r));
        }
        case CheckStyle::Diamond: {
            const double p = 0.3 * m;
            return filled_polygon({{cx, cy + p}, {cx + p, cy}, {cx, cy - p}, {cx - p, cy}});
        }
        case CheckStyle::Square: {
            const double s = 0.22 * m;
            return fmt::format("0 g\n{} {} {} {} re f\n", dn(cx - s), dn(cy - s), dn(2 * s),
                               dn(2 * s));
        }
        case CheckStyle::Star: {
            const double outer = 0.32 * m;
            const double inner = 0.382 * outer;
            std::vector<std::pair<double, double>> points;
            // Ten corners, 36 degrees apart, alternate between the outer and inner radius. k = 0
            // lies at 90 degrees, so one tip points straight up; k = 1 is an inner corner at 126
            // degrees.
            for (int k = 0; k < 10; ++k) {
                const double angle = (90.0 + 36.0 * k) * std::numbers::pi / 180.0;
                const double radius = k % 2 == 0 ? outer : inner;
                points.emplace_back(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
            }
            return filled_polygon(points);
        }
    }
    return {};
}

CheckStyle widget_mk(const cos::Document& document, const cos::Dictionary& widget, FieldKind kind) {
    const CheckStyle fallback = kind == FieldKind::Radio ? CheckStyle::Circle : CheckStyle::Check;
    const auto mk = entry_dict(document, widget, "MK");
    const cos::Object* ca = mk ? mk->get("CA") : nullptr;
    if (!ca) {
        return fallback;
    }
    // Has to stay in scope while text is used, since text points into the resolved object.
    const cos::SharedObject resolved = document.resolve(*ca);
    const cos::String* text = resolved->as_string();
    if (!text) {
        return fallback;
    }
    const std::string decoded = cos::decode_text_string(text->bytes);
    // Only a caption of exactly one byte can name a style; an empty one or "44" gives the
    // fallback. The letters below are case-sensitive.
    if (decoded.size() != 1) {
        return fallback;
    }
    switch (decoded.front()) {
        case '4':
            return CheckStyle::Check;
        case 'l':
            return CheckStyle::Circle;
        case '8':
            return CheckStyle::Cross;
        case 'u':
            return CheckStyle::Diamond;
        case 'n':
            return CheckStyle::Square;
        case 'H':
            return CheckStyle::Star;
        default:
            return fallback;
    }
}

CheckStyle first_widget_mk(const cos::Document& document, const Field& field) {
    // Stays empty when the field has no widget or its object is no dictionary. An empty dictionary
    // has no MK, so the field kind's fallback style results.
    cos::Dictionary widget;
    if (!field.widgets.empty()) {
        const cos::SharedObject object = document.get_object(field.widgets.front().id.number);
        if (const cos::Dictionary* dict = dictionary_of(*object)) {
            // Copied, because the object that owns dict is released at the end of this block.
            widget = *dict;
        }
    }
    return widget_mk(document, widget, field.kind);
}

}  // namespace folionix::forms
