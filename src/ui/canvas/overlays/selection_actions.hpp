#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "settings/comment_settings.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_coordinates.hpp"

// The row of actions beside selected text: where it shows, whether it shows at all, and what
// each of its buttons does to the tab.
namespace folionix::ui::canvas {

// One byte: 0-18 a markup comment of that comment tool kind, or one of the actions below.
namespace selection_action {
inline constexpr std::uint8_t add_comment = 19;
inline constexpr std::uint8_t replace_text = 21;
inline constexpr std::uint8_t copy = 22;
inline constexpr std::uint8_t none = 255;
}  // namespace selection_action

// Room the row keeps from the view's edges and from the selected line, in points.
inline constexpr float selection_row_margin = 8;
inline constexpr float selection_row_width = 520;
inline constexpr float selection_row_gap_below = 6;
inline constexpr float selection_row_height_room = 48;
inline constexpr float selection_row_gap_above = 44;

// Same page, kind and bounds; a NaN coordinate makes two rectangles differ.
bool same_selection(const std::optional<TextSelection>& a, const std::optional<TextSelection>& b);

// A box of the shown page (points from its top-left corner, before the view rotation) on the
// screen, normalised.
ScreenRect shown_box_on_screen(const std::array<float, 4>& box, const PagePlacement& placement);

// The row's top-left corner for the selection's last line `line` in the view `view`: below the
// line where it fits, else above it; none when the line is outside the view.
std::optional<ScreenPoint> selection_row_origin(const ScreenRect& line, const ScreenRect& view);

// The selection's page and its quadrilaterals in user space, in QuadPoints order.
struct SelectionRegion {
    std::uint64_t page = 0;
    std::vector<engine::Quad> quads;
    bool operator==(const SelectionRegion&) const = default;
};
std::optional<SelectionRegion> text_selection_region(const DocumentTab& tab,
                                                     std::span<const PageGeometry> pages);

// The upper-right corner of the region's last quadrilateral; (0, 0) without one.
geom::Point region_anchor(const SelectionRegion& region);

struct SelectionActionContext {
    std::span<const PageGeometry> pages;
    const std::vector<settings::CommentStyle>* styles = nullptr;
    std::string author;
    double now = 0;  // the input clock, when a markup made now is drawn until the page shows it
};

// Carries out a clicked action on the tab: a queued markup comment, an opened composer or
// (the result) a copy request. Nothing changes when the selection has no region.
bool carry_out_selection_action(DocumentTab& tab, std::uint8_t action,
                                const SelectionActionContext& context);

}  // namespace folionix::ui::canvas
