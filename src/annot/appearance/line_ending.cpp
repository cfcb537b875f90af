/*
 * Draws line endings and ellipses as PDF path text. write_line_ending looks up the style, derives
 * a unit direction from the tip into the line and a size from the border, then fills in the shape
 * with the helpers. Its checks all come before the first append, so a refusal leaves the content
 * as it was. Colours, line width and dash pattern are not set here; the caller must have written
 * them already.
 */
#include "annot/appearance/line_ending.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace folionix::annot {
namespace {

// The order must match LineEnding::Value, because parse returns the index as the value:
// "ClosedArrow" is at 5.
constexpr std::array<std::string_view, 10> kEndingNames = {
    "None",        "Square", "Circle",     "Diamond",      "OpenArrow",
    "ClosedArrow", "Butt",   "ROpenArrow", "RClosedArrow", "Slash"};

// cos 30° and the double just below sin 30°, so that the wings come out the same everywhere.
constexpr double kArrowCos = 0.8660254037844387;
constexpr double kArrowSin = 0.49999999999999994;
// Distance of a control point from the end of a quarter arc, as a fraction of the radius, which
// makes a cubic curve nearly circular.
constexpr double kEllipseKappa = 0.55228475;

std::string ending_points_text(std::initializer_list<Point> points) {
    std::string text;
    for (const Point& p : points) {
        if (!text.empty())
            text += ' ';
        text += format_number(p.x);
        text += ' ';
        text += format_number(p.y);
    }
    return text;
}

// Turns (ux, uy) by 30° to either side and goes `size` from the tip along each. Tip (0, 0),
// direction (1, 0) and size 10 give wings at about (8.66, 5) and (8.66, -5).
std::string arrow_wings(Point tip, double ux, double uy, double size, std::string_view paint) {
    const Point a{tip.x + size * (ux * kArrowCos - uy * kArrowSin),
                  tip.y + size * (uy * kArrowCos + ux * kArrowSin)};
    const Point b{tip.x + size * (ux * kArrowCos + uy * kArrowSin),
                  tip.y + size * (uy * kArrowCos - ux * kArrowSin)};
    return fmt::format("{} {} m {} {} l {} {} l {}\n", format_number(a.x), format_number(a.y),
                       format_number(tip.x), format_number(tip.y), format_number(b.x),
                       format_number(b.y), paint);
}

// The offset is applied to both sides of the tip, so the line is twice as long as (dx, dy).
std::string stroke_across(Point tip, double dx, double dy) {
    return fmt::format("{} m {} l S\n", ending_points_text({{tip.x + dx, tip.y + dy}}),
                       ending_points_text({{tip.x - dx, tip.y - dy}}));
}

}  // namespace

std::uint8_t LineEnding::parse(std::string_view name) {
    for (std::size_t i = 0; i < kEndingNames.size(); ++i) {
        if (name == kEndingNames[i])
            return static_cast<std::uint8_t>(i);
    }
    return kUnknown;
}

std::optional<LineEnding::Value> LineEnding::from_name_bytes(std::string_view bytes) {
    // Every style name is ASCII, so bytes that are not UTF-8 never match one.
    const std::uint8_t value = parse(bytes);
    if (value == kUnknown)
        return std::nullopt;
    return static_cast<Value>(value);
}

bool has_unknown_line_ending(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!LineEnding::from_name_bytes(name))
            return true;
    }
    return false;
}

bool write_line_ending(std::string& content, std::string_view name, Point tip, Point adjacent,
                       double border_width) {
    // Comes before the geometry checks, so "None" succeeds even with a non-finite direction.
    if (name == "None")
        return true;
    const auto style = LineEnding::from_name_bytes(name);
    if (!style)
        return false;
    const double dx = adjacent.x - tip.x;
    const double dy = adjacent.y - tip.y;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    const double length = std::hypot(dx, dy);
    // Finite differences can still overflow here: 1.5e308 in both directions gives an infinite
    // length.
    if (!std::isfinite(length))
        return false;
    // Coinciding points have no direction. Returning here avoids a division by zero and still
    // counts as success, so the caller keeps its line.
    if (length == 0)
        return true;
    // A border of 2 gives 12. Zero, negative and NaN widths all give 6, since the comparison fails
    // for them.
    const double size = 3 * (border_width > 0 ? border_width : 0) + 6;
    if (std::isinf(size))
        return false;
    const double h = size / 2;
    const double ux = dx / length;
    const double uy = dy / length;
    switch (*style) {
        case LineEnding::None:
            return true;
        // Square and circle ignore the direction and stay upright; the other shapes turn with the
        // line.
        case LineEnding::Square:
            content +=
                fmt::format("{} {} {} {} re h B\n", format_number(tip.x - h),
                            format_number(tip.y - h), format_number(size), format_number(size));
            return true;
        case LineEnding::Circle:
            content += ellipse_path(tip.x - h, tip.y - h, tip.x + h, tip.y + h) + "B\n";
            return true;
        case LineEnding::Diamond:
            content += fmt::format("{} m {} l {} l {} l h B\n",
                                   ending_points_text({{tip.x + h * ux, tip.y + h * uy}}),
                                   ending_points_text({{tip.x - h * uy, tip.y + h * ux}}),
                                   ending_points_text({{tip.x - h * ux, tip.y - h * uy}}),
                                   ending_points_text({{tip.x + h * uy, tip.y - h * ux}}));
            return true;
        case LineEnding::OpenArrow:
            content += arrow_wings(tip, ux, uy, size, "S");
            return true;
        case LineEnding::ClosedArrow:
            content += arrow_wings(tip, ux, uy, size, "h B");
            return true;
        // The negated direction puts the wings beyond the tip instead of over the line.
        case LineEnding::ROpenArrow:
            content += arrow_wings(tip, -ux, -uy, size, "S");
            return true;
        case LineEnding::RClosedArrow:
            content += arrow_wings(tip, -ux, -uy, size, "h B");
            return true;
        case LineEnding::Butt:
            // (uy, -ux) is the direction turned by a right angle, so the stroke crosses the line
            // squarely.
            content += stroke_across(tip, h * uy, h * -ux);
            return true;
        case LineEnding::Slash: {
            // The direction turned 45° clockwise: (1, 0) becomes about (0.707, -0.707).
            const double qx = 0.7071067811865476 * (ux + uy);
            const double qy = 0.7071067811865476 * (uy - ux);
            content += stroke_across(tip, h * qx, h * qy);
            return true;
        }
    }
    return false;
}

// Starts at the middle of the right side and goes round in four quarter curves by way of top, left
// and bottom. For 0 0 20 10 it starts at (20, 5), and the first curve ends at (10, 10).
std::string ellipse_path(double x0, double y0, double x1, double y1) {
    const double cx = (x0 + x1) / 2;
    const double cy = (y0 + y1) / 2;
    const double rx = (x1 - x0) / 2;
    const double ry = (y1 - y0) / 2;
    const double kx = kEllipseKappa * rx;
    const double ky = kEllipseKappa * ry;
    std::string path = fmt::format("{} {} m\n", format_number(cx + rx), format_number(cy));
    path += write_curve_to({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    path += write_curve_to({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    path += write_curve_to({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    path += write_curve_to({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    return path + "h\n";
}

}  // namespace folionix::annot
