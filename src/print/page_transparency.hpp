#pragma once

#include "cos/document.hpp"

namespace folionix::print {

// Whether drawing a page may blend colours: the page has a transparency group, or its resources,
// those of the forms, patterns and annotation appearances it may draw included, hold a graphics
// state with a soft mask, an alpha below one or a blend mode other than Normal, an image with a
// soft mask, or a form that is a group. Read from the resources alone, so a state the content
// never selects still counts; what can't be read counts as opaque.
bool page_uses_transparency(const cos::Document& document, const cos::Dictionary& page);

}  // namespace folionix::print
