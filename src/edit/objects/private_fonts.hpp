#pragma once

#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::edit {

// The shaped-text font names ("FXAr…") an added item's content stream uses, in order of
// appearance; empty when the object is not a stream or does not decode.
std::vector<std::string> added_item_resource_names(const cos::Document& document,
                                                   std::uint64_t object_number);

// Drops the names from the resources' /Font. The page gets a direct copy, so a font dictionary
// other pages share is never changed.
void remove_font_resources(const cos::Document& document, cos::Dictionary& resources,
                           const std::vector<std::string>& names);

}  // namespace folionix::edit
