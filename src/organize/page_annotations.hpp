#pragma once

#include <string_view>
#include <vector>

#include "cos/document.hpp"

namespace folionix::organize {

// The annotations of a page whose /Subtype is `subtype` ("Link", "Widget"...), in /Annots order;
// entries that are not references to dictionaries are passed over.
std::vector<cos::ObjectId> page_annotations(const cos::Document& document, cos::ObjectId page,
                                            std::string_view subtype);

}  // namespace folionix::organize
