#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"
#include "pages/page.hpp"

namespace folionix::edit {

// Opacity as a whole percentage, halves away from zero; 0 for NaN.
std::int64_t opacity_percent(double opacity);

// Gives the page the standard fonts marks draw with (FXHelv always; FXTimes and FXCour when the
// content names them) and, with an opacity, an ExtGState for it. The page gets a direct copy of
// its resources (own or inherited), so no other page changes. Returns the opacity state's name
// (empty without opacity).
Result<std::string> ensure_mark_resources(cos::Document& document, const pages::Page& page,
                                          std::optional<double> opacity,
                                          std::optional<std::string_view> content);

// Enters the XObject into the page's own XObject resources and returns the name it is drawn by.
Result<std::string> add_placed_xobject_resource(cos::Document& document, cos::ObjectId page,
                                                cos::ObjectId xobject);

}  // namespace folionix::edit
