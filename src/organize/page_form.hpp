#pragma once

#include <cstdint>

#include "cos/document.hpp"
#include "organize/error.hpp"

namespace folionix::organize {

// A page of another document as a form XObject of the target, and its size as drawn.
struct PageForm {
    cos::ObjectId form;
    double width = 0;
    double height = 0;
};

// Copies the page's content and what its resources reach into one form XObject of the target,
// turned as the page is displayed with its visible box's lower-left corner at the origin.
// Annotations, fields and the rest of the source stay behind; the source is only read.
Result<PageForm> page_as_form_xobject(cos::Document& target,
                                      std::shared_ptr<const cos::Document> source,
                                      std::uint64_t position);

}  // namespace folionix::organize
