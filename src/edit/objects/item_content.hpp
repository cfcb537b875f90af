#pragma once

#include <string>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"
#include "edit/objects/added_item.hpp"
#include "geom/matrix.hpp"

namespace folionix::edit {

// The decoded data of an item's content stream and the resources it names, one entry per
// category (Font, XObject), each a dictionary of resource names.
struct ItemContent {
    std::string content;
    cos::Dictionary resources;
};

// Draws an item in the page's display space: "q <display matrix> cm", the text box or the
// picture, "Q". Fonts an embedded-font box needs are added to the document.
Result<ItemContent> build_item_content(cos::Document& document, const AddedItem& item,
                                       const geom::Matrix& display,
                                       const cos::Dictionary& page_fonts);

// The picture matrix that maps the image's unit square into the frame's unit square, with the
// crop, flips and quarter turns applied.
geom::Matrix picture_unit_matrix(const AddedPicture& picture);

}  // namespace folionix::edit
