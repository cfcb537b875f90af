#pragma once

#include "cos/document.hpp"
#include "edit/watermark.hpp"
#include "engine/commands/edit_records.hpp"
#include "engine/error.hpp"

namespace folionix::engine {

// Stores a PNG or JPEG picture file as an image XObject (its transparency as a soft mask; one
// pixel counts as one point), or the chosen page of a PDF file as a form XObject, and describes
// it for the mark writer. Other files are refused.
Result<edit::PlacedXObject> store_mark_picture(cos::Document& document,
                                               const PictureSource& source);

}  // namespace folionix::engine
