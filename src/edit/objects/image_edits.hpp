#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "geom/matrix.hpp"
#include "geom/rect.hpp"

namespace folionix::edit {

// One drawing of an image or Form XObject by a Do of the page's own content.
struct ImagePlacement {
    std::string name;                  // the resource name the Do uses
    geom::Rect bounds;                 // page-space box around the drawing
    geom::Matrix placement;            // unit square (image) or form space to page space
    geom::Matrix at_do;                // the transformation when the Do is reached
    std::size_t operation = 0;         // position in the page's joined operation list
    std::optional<cos::ObjectId> object;
    bool form = false;
    // The part of `bounds` inside the clipping paths in force (their boxes); none when the
    // clip leaves nothing of it.
    std::optional<geom::Rect> visible;
};

// The page's image and form drawings in content order; forms are not entered.
Result<std::vector<ImagePlacement>> image_placements(const cos::Document& document,
                                                     std::uint64_t page_index);

struct ImageTransform { geom::Matrix matrix; };  // applied in page space after the placement
struct ImageCrop { geom::Rect rect; };           // page space, corners in any order
struct ImageReplace { cos::ObjectId image; };    // an image XObject already in the document
struct ImageDelete {};
using ImageOperation = std::variant<ImageTransform, ImageCrop, ImageReplace, ImageDelete>;

// Edits one drawing by rewriting only its Do: the other operations keep their bytes. Works on
// a copy of the document and keeps it only on success.
Result<void> apply_image_operation(cos::Document& document, std::uint64_t page_index,
                                   std::uint64_t image_number, const ImageOperation& operation);

}  // namespace folionix::edit
