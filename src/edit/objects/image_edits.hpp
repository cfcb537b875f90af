#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/objects/image_placements.hpp"
#include "edit/text/page_content.hpp"
#include "geom/matrix.hpp"
#include "geom/rect.hpp"

namespace folionix::edit {

struct ImageTransform {
    geom::Matrix matrix;
};  // applied in page space after the placement
struct ImageCrop {
    geom::Rect rect;
};  // page space, corners in any order
struct ImageReplace {
    cos::ObjectId image;
};  // an image XObject already in the document
struct ImageDelete {};
using ImageOperation = std::variant<ImageTransform, ImageCrop, ImageReplace, ImageDelete>;

// The operations a crop or transform wraps: the Do alone, or the innermost q ... Q block that
// holds nothing but this drawing and its clip (such as the block an earlier crop made), so a
// second edit changes the first one's clip or cm instead of nesting another level.
struct DrawingUnit {
    bool found = false;
    std::size_t first = 0;  // the Do, or the block's q
    std::size_t last = 0;   // the Do, or the block's Q
    geom::Matrix matrix;    // the transformation in force at `first`
};

Result<DrawingUnit> image_drawing_context(const std::vector<content::Operation>& operations,
                                          std::size_t do_position);

// The cm of a unit written as q, cm, unit, Q: its position and matrix.
std::optional<std::pair<std::size_t, geom::Matrix>> wrapping_cm(
    const std::vector<content::Operation>& operations, std::size_t first, std::size_t last);

// Turns a drawing clockwise by quarter turns about the box's centre, then mirrors it.
geom::Matrix quarter_turn_matrix(const geom::Rect& box, unsigned quarter_turns, bool mirror_x,
                                 bool mirror_y);

// Crops the drawing at `placement` to a page-space rectangle (corners in any order), or applies a
// page-space change to its placement, and writes the page's content back. `contents` are the
// page's content streams as `page_content` read them, parsed here again: the placement must
// still name a Do there, or the page changed since it was listed.
Result<void> crop_image(cos::Document& document, cos::ObjectId page,
                        const std::vector<PageContentItem>& contents,
                        const ImagePlacement& placement, const geom::Rect& rect);
Result<void> transform_image(cos::Document& document, cos::ObjectId page,
                             const std::vector<PageContentItem>& contents,
                             const ImagePlacement& placement, const geom::Matrix& change);

// Edits one drawing of `image_placements` by rewriting only the operations around its Do:
// the other operations keep their bytes. Works on a copy and keeps it only on success.
Result<void> apply_image_operation(cos::Document& document, std::uint64_t page_index,
                                   std::uint64_t image_number, const ImageOperation& operation);

}  // namespace folionix::edit
