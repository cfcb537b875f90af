#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/objects/image_scan.hpp"
#include "geom/matrix.hpp"
#include "geom/rect.hpp"

namespace folionix::edit {

// One drawing of an image or Form XObject by a Do, with where it lands and how it is clipped.
struct ImagePlacement {
    std::string name;              // the resource name the Do uses
    geom::Rect bounds;             // page-space box around the drawing
    geom::Matrix placement;        // unit square (image) or form space to page space
    geom::Matrix at_do;            // the transformation when the Do is reached
    std::size_t operation = 0;     // position in the operation list that holds the Do
    std::size_t stream_index = 0;  // which /Contents stream holds the Do's first byte
    std::optional<cos::ObjectId> object;
    bool form = false;
    std::uint32_t pixel_width = 0;  // 0 for forms
    std::uint32_t pixel_height = 0;
    geom::Rect clip;                   // box around the clip in force at the Do
    std::vector<ClipPath> clip_paths;  // the clipping paths in force at the Do
    // `bounds` inside the clip box; none when the clip leaves nothing of the drawing.
    std::optional<geom::Rect> visible;
    // Drawn under a blend mode, a soft mask or a constant alpha of the graphics state (listed
    // by the deep walk only): the samples alone do not show what the page shows there.
    bool composed = false;

    // Whether a page point hits what is drawn: inside the visible box, on the image itself
    // (not only its box when it is turned) and inside every clipping path.
    bool contains(geom::Point point) const;
};

// The page's image and form drawings in content order; forms are listed as one unit, not
// entered. Pictures of added items are left out: those are selected as items.
Result<std::vector<ImagePlacement>> image_placements(const cos::Document& document,
                                                     std::uint64_t page_index);

// Every image the page shows, also those inside (nested) forms, each with the stream index of
// the page's Do that leads to it and its position within the content that holds it.
Result<std::vector<ImagePlacement>> page_images_deep(const cos::Document& document,
                                                     std::uint64_t page_index);

// At most this many painted paths are listed for a page; later ones are left out.
inline constexpr std::size_t kMaxPaintedPaths = 100000;

// The boxes of the paths the page strokes or fills, also inside (nested) forms, in page space
// and clipped to the clip rectangle in force; a stroke's box leaves out its width. A shading
// painted with `sh` gives the clip rectangle it fills.
Result<std::vector<geom::Rect>> page_painted_paths(const cos::Document& document,
                                                   std::uint64_t page_index);

}  // namespace folionix::edit
