#pragma once

#include <optional>
#include <string>

#include "annot/appearance/build_appearance.hpp"
#include "annot/appearance/colour.hpp"
#include "annot/appearance/stamp_table.hpp"
#include "cos/object.hpp"

namespace folionix::annot {

// A standard stamp drawn into `box` (form space): a rounded frame in a pale tint with the label
// in bold, or for sign-here stamps a solid tag with a white label; then the optional By line.
// `resources` are those prepared so far (GS0 when the opacity is below 1); the font entries are
// added to them. Returns the finished Form, whose BBox is the box.
cos::Stream stamp_appearance(const FormBox& box, StandardStamp stamp, Rgb colour,
                             const std::optional<std::string>& by_line, double opacity,
                             cos::Dictionary resources);

}  // namespace folionix::annot
