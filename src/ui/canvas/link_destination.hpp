#pragma once

#include "annot/links/link_info.hpp"
#include "ui/canvas/destination_view.hpp"

namespace folionix::ui::canvas {

// The view a link's destination asks for, in the kinds a tab takes. The bounding-box kinds
// stand for their plain forms (a page's content box is not known here); a kind that is not
// known, or a FitR that lacks a number, leaves only the page.
DestinationView destination_view_of(const annot::DestinationFit& fit);

}  // namespace folionix::ui::canvas
