// Gesture checks of comment creation: every kind names what was wrong with its gesture.
#include "annot/edit/comment_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "annot/appearance/ink_stroke.hpp"
#include "annot/appearance/line_ending.hpp"

namespace folionix::annot {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

AnnotError invalid_gesture(std::string_view noun) {
    return AnnotError::message(fmt::format("invalid {}", noun));
}

bool acceptable(Point p) {
    return acceptable_number(p.x) && acceptable_number(p.y);
}

// Starts inside out, with the minimums at plus infinity and the maximums at minus infinity, so the
// first point sets all four sides: (3, 4) gives 3, 4, 3, 4. Until `any` is true the box holds
// infinities and must not be used.
struct Bounds {
    Box box{kInf, kInf, -kInf, -kInf};
    bool any = false;
    void add(Point p) {
        box[0] = std::min(box[0], p.x);
        box[1] = std::min(box[1], p.y);
        box[2] = std::max(box[2], p.x);
        box[3] = std::max(box[3], p.y);
        any = true;
    }
};

Box widen(Box box, double d) {
    return {box[0] - d, box[1] - d, box[2] + d, box[3] + d};
}

// How far line endings reach beyond the points they decorate.
double ending_room(std::uint8_t start, std::uint8_t end, double w) {
    // One decorated end is enough to add the room, and callers add it on all sides. With w = 2 it
    // is 12.
    return (start != LineEnding::None || end != LineEnding::None) ? 3 * w + 6 : 0;
}

// A quad is four x, y pairs. A single unacceptable coordinate rejects the whole list, not just its
// quad.
std::optional<Box> quads_box(const std::vector<Quad>& quads) {
    if (quads.empty())
        return std::nullopt;
    Bounds bounds;
    for (const Quad& quad : quads) {
        for (std::size_t i = 0; i < 8; i += 2) {
            if (!acceptable(Point{quad[i], quad[i + 1]}))
                return std::nullopt;
            bounds.add(Point{quad[i], quad[i + 1]});
        }
    }
    return bounds.box;
}

std::optional<Box> corners_box(const Corners& corners) {
    if (!acceptable(corners[0]) || !acceptable(corners[1]))
        return std::nullopt;
    return normalised(corners);
}

// With `strict` both sides must exceed min_side; without it they may equal it. A picture asks for
// (0, strict), so any area at all will do, while the other callers ask for (1, not strict), so a
// side of exactly 1 passes.
std::optional<Box> sized_box(const Corners& corners, double min_side, bool strict) {
    auto box = corners_box(corners);
    if (!box)
        return std::nullopt;
    const double w = (*box)[2] - (*box)[0];
    const double h = (*box)[3] - (*box)[1];
    const bool ok = strict ? (w > min_side && h > min_side) : (w >= min_side && h >= min_side);
    return ok ? box : std::nullopt;
}

// Every point is checked in the first pass, before a stroke is handed to smooth_stroke. Strokes
// without points are tolerated as long as another stroke has one.
std::optional<Box> drawing_box(const std::vector<Stroke>& strokes, double w) {
    Bounds bounds;
    for (const Stroke& stroke : strokes) {
        for (const Point p : stroke) {
            if (!acceptable(p))
                return std::nullopt;
            bounds.add(p);
        }
    }
    if (!bounds.any)
        return std::nullopt;
    // The smoothed curve bulges past its points: take its control points in too.
    for (const Stroke& stroke : strokes) {
        if (stroke.size() < 3)
            continue;
        for (const CurveSegment& segment : smooth_stroke(stroke)) {
            bounds.add(segment.control1);
            bounds.add(segment.control2);
        }
    }
    // Half the line width lies outside the path, and 1 more is margin. A single dot at (10, 10)
    // with w = 2 gives 8, 8, 12, 12.
    return widen(bounds.box, w / 2 + 1);
}

std::optional<Box> points_box(const std::vector<Point>& points) {
    Bounds bounds;
    for (const Point p : points) {
        if (!acceptable(p))
            return std::nullopt;
        bounds.add(p);
    }
    return bounds.any ? std::optional<Box>(bounds.box) : std::nullopt;
}

// The visitor behind comment_rect, with one overload for each kind of tool; std::visit won't
// compile if an alternative has none. `w` arrives already forced to 0 or more, so no widening can
// shrink a box.
struct RectOf {
    double w;

    Result<Box> operator()(const tool::Note& t) const { return at_box(t.at); }
    Result<Box> operator()(const tool::FileAttachment& t) const { return at_box(t.at); }
    Result<Box> operator()(const tool::TextMarkup& t) const { return quads(t.quads); }
    Result<Box> operator()(const tool::Redaction& t) const { return quads(t.quads); }
    Result<Box> operator()(const tool::Rectangle& t) const { return min_one(t.corners); }
    Result<Box> operator()(const tool::Oval& t) const { return min_one(t.corners); }
    Result<Box> operator()(const tool::TextBox& t) const { return min_one(t.corners); }
    Result<Box> operator()(const tool::Typewriter& t) const { return min_one(t.corners); }
    Result<Box> operator()(const tool::FillSign& t) const { return min_one(t.corners); }
    Result<Box> operator()(const tool::Stamp& t) const { return min_one(t.corners); }
    Result<Box> operator()(const tool::TypedSignature& t) const { return min_one(t.corners); }

    Result<Box> operator()(const tool::Picture& t) const {
        if (auto box = sized_box(t.corners, 0, true))
            return *box;
        return std::unexpected(invalid_gesture("rectangle (empty)"));
    }
    Result<Box> operator()(const tool::Caret& t) const {
        if (auto box = sized_box(t.corners, 1, false))
            return *box;
        return std::unexpected(invalid_gesture("caret"));
    }
    Result<Box> operator()(const tool::Line& t) const {
        if (acceptable(t.from) && acceptable(t.to) &&
            std::hypot(t.to.x - t.from.x, t.to.y - t.from.y) >= 1) {
            // The dereference relies on the two checks above: with both points acceptable,
            // points_box returns a box. With w = 2 a plain line is widened by 2, and one with an
            // ending by 14.
            const Box box = *points_box({t.from, t.to});
            return widen(box, w / 2 + ending_room(t.start, t.end, w) + 1);
        }
        return std::unexpected(invalid_gesture("line (too short)"));
    }
    Result<Box> operator()(const tool::Pencil& t) const { return drawing(t.strokes); }
    Result<Box> operator()(const tool::DrawnSignature& t) const { return drawing(t.strokes); }
    Result<Box> operator()(const tool::Polygon& t) const {
        // Both sides of the box must be at least 1, so points along a horizontal or vertical line
        // are refused even when there are three of them.
        const auto box = t.vertices.size() >= 3 ? points_box(t.vertices) : std::nullopt;
        if (box && (*box)[2] - (*box)[0] >= 1 && (*box)[3] - (*box)[1] >= 1) {
            // For w = 2 the cloud adds (3 + 6) * 1.5 = 13.5, so each side moves out by 15.5 in
            // all.
            const double cloud = t.cloudy ? (1.5 * w + 6) * 1.5 : 0;
            return widen(*box, w / 2 + 1 + cloud);
        }
        return std::unexpected(invalid_gesture("polygon (it needs three points)"));
    }
    Result<Box> operator()(const tool::Polyline& t) const {
        const auto box = t.vertices.size() >= 2 ? points_box(t.vertices) : std::nullopt;
        // Only the longer side has to reach 1, unlike for a polygon, because a flat run of
        // connected lines is still a drawing.
        if (box && std::max((*box)[2] - (*box)[0], (*box)[3] - (*box)[1]) >= 1)
            return widen(*box, w / 2 + 1 + ending_room(t.start, t.end, w));
        return std::unexpected(invalid_gesture("connected lines (they need two points)"));
    }
    Result<Box> operator()(const tool::Callout& t) const {
        const auto box = sized_box(t.corners, 1, false);
        if (!box || !acceptable(t.knee) || !acceptable(t.tip))
            return std::unexpected(invalid_gesture("callout"));
        // Only the box around knee and tip is widened, then joined with the text box, which keeps
        // its own edges unless the line reaches past them. The room for an ending is always added:
        // with w = 1 it comes to 0.5 + 9 + 1 = 10.5.
        const Box line = widen(*points_box({t.knee, t.tip}), w / 2 + (3 * w + 6) + 1);
        return Box{std::min((*box)[0], line[0]), std::min((*box)[1], line[1]),
                   std::max((*box)[2], line[2]), std::max((*box)[3], line[3])};
    }

    static Result<Box> at_box(Point at) {
        if (!acceptable(at))
            return std::unexpected(invalid_gesture("position"));
        // The point is the top left corner of a square of 20, as y grows upwards: (100, 700) gives
        // 100, 680, 120, 700.
        return Box{at.x, at.y - 20, at.x + 20, at.y};
    }
    static Result<Box> quads(const std::vector<Quad>& quads) {
        if (auto box = quads_box(quads))
            return *box;
        return std::unexpected(invalid_gesture("text area (no quadrilaterals)"));
    }
    static Result<Box> min_one(const Corners& corners) {
        if (auto box = sized_box(corners, 1, false))
            return *box;
        return std::unexpected(invalid_gesture("rectangle (too small)"));
    }
    Result<Box> drawing(const std::vector<Stroke>& strokes) const {
        if (auto box = drawing_box(strokes, w))
            return *box;
        return std::unexpected(invalid_gesture("drawing (no points)"));
    }
};

}  // namespace

bool acceptable_number(double value) {
    // The limit itself is excluded, and NaN and the infinities fail the first test.
    return std::isfinite(value) && std::abs(value) < kMaxCoordinate;
}

// Takes any two opposite corners in either order but doesn't check them; corners_box does that
// before it calls this.
Box normalised(const Corners& corners) {
    return {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
            std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
}

Result<Box> comment_rect(const CommentTool& tool, double width) {
    // The comparison is false for NaN too, so a width that is not a number also becomes 0.
    return std::visit(RectOf{width > 0 ? width : 0}, tool);
}

// Left and right are tried first, so a knee that lies both beside and above the box joins at the
// side. For the box 0, 0, 100, 50 the knee (-10, 80) gives (0, 25) and (40, 80) gives (50, 50). A
// knee inside the box, such as (40, 20), falls through to the bottom edge, (50, 0).
Point callout_anchor(const Box& box, Point knee) {
    const double mid_x = (box[0] + box[2]) / 2;
    const double mid_y = (box[1] + box[3]) / 2;
    if (knee.x < box[0])
        return {box[0], mid_y};
    if (knee.x > box[2])
        return {box[2], mid_y};
    return {mid_x, knee.y > box[3] ? box[3] : box[1]};
}

}  // namespace folionix::annot
