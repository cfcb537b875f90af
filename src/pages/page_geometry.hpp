#pragma once

#include <cstdint>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "geom/matrix.hpp"
#include "geom/rect.hpp"

namespace folionix::pages {

// Used whenever /MediaBox is missing or unreadable (US Letter).
inline constexpr geom::Rect kDefaultMediaBox{0, 0, 612, 792};

// /UserUnit is kept within these bounds.
inline constexpr double kMinUserUnit = 1;
inline constexpr double kMaxUserUnit = 75000;

// The page box: the media box cut to the crop box, or the media box when they do not overlap
// in an area.
geom::Rect crop_box(const cos::Dictionary& page, const cos::Document& document);

// /Rotate normalised to 0, 90, 180 or 270; a value that is not a whole multiple of 90 gives 0.
std::uint32_t page_rotation(const cos::Dictionary& page, const cos::Document& document);

// /UserUnit between 1 and 75000; 1 when missing or unusable.
double user_unit(const cos::Dictionary& page, const cos::Document& document);

struct DisplaySize {
    double width = 0;
    double height = 0;

    bool operator==(const DisplaySize&) const = default;
};

// The size of the page as displayed: page box times user unit, turned by the rotation.
DisplaySize page_display_size(const cos::Dictionary& page, const cos::Document& document);
// The same from the page's box and rotation already read.
DisplaySize page_display_size(const geom::Rect& box, std::uint32_t rotation,
                              const cos::Dictionary& page, const cos::Document& document);

// Maps the upright displayed page (origin at its lower-left corner, in user units) to the page's
// user space; callers that need the other direction invert it.
geom::Matrix page_display_matrix(const cos::Dictionary& page, const cos::Document& document);

}  // namespace folionix::pages
