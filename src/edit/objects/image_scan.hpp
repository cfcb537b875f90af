#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "content/operation.hpp"
#include "edit/error.hpp"
#include "geom/matrix.hpp"
#include "geom/point.hpp"
#include "geom/rect.hpp"

namespace folionix::edit {

// One piece of a path in page space; curves keep both control points.
struct PathElement {
    enum class Kind { MoveTo, LineTo, CurveTo, Close };
    Kind kind = Kind::MoveTo;
    geom::Point p1, p2, p3;  // MoveTo/LineTo use p1; CurveTo p1, p2 (controls) and p3 (end)
};
using Path = std::vector<PathElement>;

enum class FillRule { NonZero, EvenOdd };

// A clipping path in force. Paths are shared between the scan, its saved states and the
// placements that copy the clip list, never copied.
struct ClipPath {
    std::shared_ptr<const Path> path;
    FillRule rule = FillRule::NonZero;
};

// Whether the point lies inside the path by the rule (curves flattened finely).
bool path_contains(const Path& path, FillRule rule, geom::Point point);

// The smallest rectangle holding every segment, curves by their extent; none for no points.
std::optional<geom::Rect> path_bounds(const Path& path);

// The overlap of two rectangles; none unless it is finite with positive width and height.
// Where b holds a non-number, a's value is taken.
std::optional<geom::Rect> intersect_rect(const geom::Rect& a, const geom::Rect& b);

// What of the graphics state makes a drawing show other than its own samples: a blend mode
// other than Normal, a soft mask, or a constant alpha below 1 (each kept until a later `gs`
// sets it again, and saved and restored with the rest of the state).
struct Compositing {
    bool blended = false;
    bool masked = false;
    bool translucent = false;
    bool any() const { return blended || masked || translucent; }
};

// Follows the transformation and clipping of content just far enough to place the images it
// draws: fed every operation in order, it knows the CTM, the clip paths and a box around them
// at each Do. Its budgets keep hostile content from costing unbounded memory.
struct ImageScan {
    struct Saved {
        std::vector<ClipPath> clip_paths;
        geom::Matrix ctm;
        geom::Rect clip_rect;
        Compositing compositing;
    };

    geom::Matrix ctm;
    geom::Rect clip_rect;
    std::vector<ClipPath> clip_paths;
    std::vector<Saved> saved_states;
    Path path;
    std::optional<FillRule> pending_clip;
    // Set from the graphics state dictionaries of `gs`, which the scan's caller reads.
    Compositing compositing;

    explicit ImageScan(const geom::Rect& crop_box, const geom::Matrix& start = {})
        : ctm(start), clip_rect(crop_box) {}

    // Applies one operation. Fails on coordinates that are not finite or above 1e12, and once
    // the path, the saved states or the clip list is past its budget; unknown operators and
    // operands of the wrong kind change nothing.
    Result<void> path_op(const content::Operation& op);
};

// The clip set up right after operation `index`: path operations, then W or W*, then n. The
// range runs from index + 1 to just past the n.
std::optional<std::pair<std::size_t, std::size_t>> find_clip_path(
    const std::vector<content::Operation>& operations, std::size_t index);

// Whether a selected index is past the operations or names something other than a Do.
bool selection_has_missing_image_op(const std::set<std::size_t>& selected,
                                    const std::vector<content::Operation>& operations);

}  // namespace folionix::edit
