// The eraser tool on freehand drawings.
#include "annot/edit/erase_ink.hpp"

#include <algorithm>
#include <cmath>

#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "annot/edit/comment_geometry.hpp"
#include "annot/edit/delete_comment.hpp"
#include "annot/edit/edit_recipe.hpp"
#include "annot/edit/ink_list.hpp"
#include "annot/edit/style_rewrite.hpp"

namespace folionix::annot {
namespace {

// Bounds the work for a long segment under a small eraser: 10,000 units at a step of 1 gives 2,000
// samples, 5 units apart, instead of 10,000.
constexpr std::size_t kMaxPointsPerSegment = 2000;

struct Sample {
    Point at;
    bool vertex = false;  // one of the stroke's own points, not a resampled one
};

// Points along a segment, evenly spaced at about `step`.
std::size_t samples_between(Point a, Point b, double step) {
    // Rounded up so the spacing doesn't exceed the step unless the cap applies: length 10 at step
    // 4 gives 3 parts. Two equal points give 0, which the clamp raises to 1, so the first of them
    // is still sampled. NaN is caught before the cast, where converting it would be undefined.
    const double steps = std::ceil(std::hypot(b.x - a.x, b.y - a.y) / step);
    if (std::isnan(steps))
        return 0;
    return static_cast<std::size_t>(
        std::clamp(steps, 1.0, static_cast<double>(kMaxPointsPerSegment)));
}

// Counts what resampled would produce without allocating it, so erase_ink can refuse a costly
// drawing first. The two must stay in step: the sum over the segments, plus one for the last
// point.
std::size_t resampled_count(const Stroke& stroke, double step) {
    if (stroke.empty())
        return 0;
    std::size_t count = 1;
    for (std::size_t i = 0; i + 1 < stroke.size(); ++i)
        count += samples_between(stroke[i], stroke[i + 1], step);
    return count;
}

std::vector<Sample> resampled(const Stroke& stroke, double step) {
    std::vector<Sample> out;
    if (stroke.empty())
        return out;
    // Each segment gives its start and the points inside it but not its end, which is the next
    // segment's start, so shared vertices appear once. The stroke's last point is added after the
    // loop. A stroke of a single point skips the loop and gives just that sample.
    for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
        const Point a = stroke[i];
        const Point b = stroke[i + 1];
        const std::size_t n = samples_between(a, b, step);
        for (std::size_t j = 0; j < n; ++j) {
            const double t = static_cast<double>(j) / static_cast<double>(n);
            // Weighted sum rather than a + (b - a) t: no overflow for far-apart points.
            out.push_back({{a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t}, j == 0});
        }
    }
    out.push_back({stroke.back(), true});
    return out;
}

// Projects the point on the segment and clamps to its ends: for (13, 4) and the segment (0, 0) to
// (10, 0), t is 1.3, clamped to 1, and the distance is 5. A segment without length keeps t at 0
// and measures to its start.
double distance_to_segment(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = 0;
    if (length2 > 0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

bool is_hit(Point p, const std::vector<Point>& eraser, double radius) {
    // A single eraser point forms no segment, so it is tested as a disc of the given radius.
    if (eraser.size() == 1)
        return std::hypot(p.x - eraser[0].x, p.y - eraser[0].y) <= radius;
    for (std::size_t k = 0; k + 1 < eraser.size(); ++k) {
        if (distance_to_segment(p, eraser[k], eraser[k + 1]) <= radius)
            return true;
    }
    return false;
}

// A surviving run of samples becomes a stroke of its ends and the stroke's own vertices in
// between: the resampled points lie on the original segments, so the shape is unchanged.
void close_piece(std::vector<Sample>& run, std::vector<Stroke>& pieces) {
    // A lone surviving sample makes no line and is dropped. The run is cleared either way, so the
    // next piece starts empty.
    if (run.size() >= 2) {
        Stroke piece;
        for (std::size_t i = 0; i < run.size(); ++i) {
            if (i == 0 || i + 1 == run.size() || run[i].vertex)
                piece.push_back(run[i].at);
        }
        pieces.push_back(std::move(piece));
    }
    run.clear();
}

// Writing the test as !(radius > 0) refuses zero and negatives. An accepted eraser has at least
// one point, which erase_ink relies on when it subtracts 1 from the size.
bool eraser_acceptable(const std::vector<Point>& eraser, double radius) {
    if (eraser.empty() || !std::isfinite(radius) || !(radius > 0))
        return false;
    return std::all_of(eraser.begin(), eraser.end(),
                       [](Point p) { return acceptable_number(p.x) && acceptable_number(p.y); });
}

// Half the border width plus one beyond the strokes; the border width only from a direct BS.
double rect_margin(const cos::Dictionary& entries) {
    const cos::Object* bs = entries.get("BS");
    const cos::Dictionary* dict = bs ? dictionary_of(*bs) : nullptr;
    const cos::Object* w = dict ? dict->get("W") : nullptr;
    const auto width = w ? w->as_number() : std::nullopt;
    // A width of 3 gives a margin of 2.5; a missing width gives 1.5, the same as a width of 1.
    const double margin = width ? *width * 0.5 + 1 : 1.5;
    return std::isfinite(margin) ? margin : 1.5;
}

}  // namespace

// Samples lie at most half a radius apart, except where the per-segment cap applies. For a stroke
// from (0, 0) to (10, 0), radius 2 and one eraser point at (5, 0), the samples at x = 3 to 7 are
// hit, leaving the pieces 0 to 2 and 8 to 10.
CutStroke cut_stroke(const Stroke& stroke, const std::vector<Point>& eraser, double radius) {
    CutStroke out;
    std::vector<Sample> run;
    for (const Sample& sample : resampled(stroke, radius / 2)) {
        if (is_hit(sample.at, eraser, radius)) {
            out.hit = true;
            close_piece(run, out.pieces);
        } else {
            run.push_back(sample);
        }
    }
    close_piece(run, out.pieces);
    return out;
}

Result<bool> erase_ink(cos::Document& document, std::uint64_t page, std::uint64_t position,
                       const std::vector<Point>& eraser, double radius,
                       const EditContext& context) {
    auto ids = find_unlocked(document, page, position);
    if (!ids)
        return std::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    // The entries from before the edit; refresh_or_restore needs them after write_ink has changed
    // the stored comment.
    const cos::Dictionary old = comment_entries(document, id.number);
    if (old.get_name("Subtype") != std::optional<std::string_view>("Ink"))
        return std::unexpected(AnnotError::message("only drawings can be erased"));
    if (!eraser_acceptable(eraser, radius))
        return std::unexpected(AnnotError::message("invalid eraser path"));
    const std::vector<Stroke> strokes = read_ink_strokes(document, old);

    std::size_t samples = 0;
    for (const Stroke& stroke : strokes)
        samples += resampled_count(stroke, radius / 2);
    // A single eraser point still costs one test per sample, hence at least 1. The sample limit is
    // tested first, which also bounds the product that follows.
    const std::size_t segments = std::max<std::size_t>(eraser.size() - 1, 1);
    if (samples > kMaxErasePoints || samples * segments > kMaxEraseTests)
        return std::unexpected(
            AnnotError::message("this drawing is too detailed to erase with this eraser"));

    std::vector<Stroke> kept;
    bool any_hit = false;
    for (const Stroke& stroke : strokes) {
        CutStroke cut = cut_stroke(stroke, eraser, radius);
        // The stored points are kept rather than the pieces, since close_piece would drop an
        // untouched stroke of a single point.
        if (!cut.hit) {
            kept.push_back(stroke);
            continue;
        }
        any_hit = true;
        for (Stroke& piece : cut.pieces)
            kept.push_back(std::move(piece));
    }
    if (!any_hit)
        return false;

    // With no bounds there is nothing left to draw, so the whole comment goes. Nothing has been
    // written yet, so page and position still name it.
    const auto bounds = ink_bounds(kept);
    if (!bounds) {
        if (auto deleted = delete_comment(document, page, position); !deleted)
            return std::unexpected(deleted.error());
        return true;
    }
    const double m = rect_margin(old);
    const Box rect{(*bounds)[0] - m, (*bounds)[1] - m, (*bounds)[2] + m, (*bounds)[3] + m};
    // Adding the margin can push even finite bounds to infinity; refusing here leaves the drawing
    // as stored.
    if (!std::all_of(rect.begin(), rect.end(), [](double v) { return std::isfinite(v); }))
        return std::unexpected(AnnotError::message("invalid rectangle (too small)"));
    if (auto written = write_ink(document, id, kept, rect, context); !written)
        return std::unexpected(written.error());
    if (auto drawn = refresh_or_restore(document, id, old); !drawn)
        return std::unexpected(drawn.error());
    return true;
}

}  // namespace folionix::annot
