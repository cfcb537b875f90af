#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"
#include "pages/page.hpp"

namespace folionix::edit {

// Opacity as a whole percentage, halves away from zero; 0 for NaN.
std::int64_t opacity_percent(double opacity);

// The names a mark's resources go by on one page.
struct MarkResources {
    std::string opacity_state;  // empty without opacity
    // The standard fonts whose usual name (FXHelv, FXTimes, FXCour) holds another font on the
    // page: the usual name, then the free one the font went under.
    std::vector<std::pair<std::string, std::string>> renamed_fonts;

    // The name a standard font goes by on the page, given its usual one.
    std::string font(std::string_view usual) const;
    // Content written with the usual names, its Tf operators naming the fonts as they go here.
    std::string named_here(std::string content) const;
};

// Gives the page the standard fonts marks draw with (FXHelv always; FXTimes and FXCour when the
// content names them) and, with an opacity, an ExtGState for it. A name the page already uses
// for something else is left to it (text drawn with it keeps its font) and the mark's resource
// takes a free one. The page gets a direct copy of its resources (own or inherited), so no other
// page changes.
Result<MarkResources> ensure_mark_resources(cos::Document& document, const pages::Page& page,
                                            std::optional<double> opacity,
                                            std::optional<std::string_view> content);

// Enters the XObject into the page's own XObject resources and returns the name it is drawn by.
Result<std::string> add_placed_xobject_resource(cos::Document& document, cos::ObjectId page,
                                                cos::ObjectId xobject);

}  // namespace folionix::edit
