#pragma once

#include <cstdint>
#include <optional>
#include <span>

// "Fit visible": zooming so that what a page shows, not its empty margins, fills the view. The
// window renders the page small; these steps find the ink and work out the new view.
namespace folionix::ui::commands {

// The page is rendered with its longer side at about this many pixels.
inline constexpr double fit_visible_render_side = 800;

// Scale of the small rendering of a page whose longer side is `longest_side` points (none: a
// page the document's list doesn't have, taken as 792 points); held to 0.1..4.
double fit_visible_scale(std::optional<double> longest_side);

// The ink of a rendering as fractions of its width and height (right and bottom exclusive).
struct InkBox {
    double left = 0;
    double top = 0;
    double right = 1;
    double bottom = 1;
    bool operator==(const InkBox&) const = default;
};

// A pixel is ink when it is not transparent (alpha above 16) and not near white (red, green or
// blue below 240). None for an empty image, a short pixel buffer or a page without ink.
std::optional<InkBox> ink_box(std::span<const std::uint8_t> rgba, std::uint32_t width,
                              std::uint32_t height);

// The box as fractions of the page as displayed under a view rotation (90, 180, 270 clockwise;
// anything else counts as 0).
InkBox displayed_ink_box(const InkBox& box, std::uint16_t rotation);

struct FitVisibleView {
    float zoom = 1;
    float left = 0;  // the box's left and top edges, fractions of the displayed page, 0..1
    float top = 0;
};

// The zoom that makes the box's width fill the view less a margin, from the page's laid-out
// width and the view's width at the current zoom; held to the zoom limits.
FitVisibleView fit_visible_view(const InkBox& displayed, float zoom, double page_width_on_view,
                                double view_width);

}  // namespace folionix::ui::commands
