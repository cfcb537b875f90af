#pragma once

#include <optional>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "geom/rect.hpp"

namespace folionix::pages {

// A rectangle array (references followed), normalised. Non-number elements are passed over;
// exactly four finite numbers must remain. None for anything else or no value.
std::optional<geom::Rect> rect_value(const cos::Document& document, const cos::Object* value);

}  // namespace folionix::pages
