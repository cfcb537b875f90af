/*
 * Places the row of actions beside selected text and applies a clicked action to the tab. The
 * selection's boxes are read in two forms: text_selection_region turns them into user-space
 * quadrilaterals for the edit, while shown_selection_boxes keeps them in points of the shown page.
 * carry_out_selection_action takes both before it clears the selection they come from. A markup
 * then waits in the tab's edit slot, while a note or replacement text goes on in the tab's
 * composer.
 */
#include "ui/canvas/overlays/selection_actions.hpp"

#include <algorithm>

#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/overlays/tool_style.hpp"
#include "ui/canvas/selected_text.hpp"
#include "ui/canvas/tools/stamp_placement.hpp"

namespace folionix::ui::canvas {

// Two empty selections don't count as the same: a missing side gives false at once.
bool same_selection(const std::optional<TextSelection>& a, const std::optional<TextSelection>& b) {
    if (!a || !b || a->page != b->page || a->kind != b->kind) return false;
    if (a->kind == TextSelection::Kind::Rectangle) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (!(a->rect[i] == b->rect[i])) return false;
        }
        return true;
    }
    // The ends are compared in order, so the same stretch selected backwards counts as a different
    // selection.
    return a->anchor == b->anchor && a->active == b->active;
}

ScreenRect shown_box_on_screen(const std::array<float, 4>& box, const PagePlacement& placement) {
    const float w = std::max(placement.shown_width, 1.0f);
    const float h = std::max(placement.shown_height, 1.0f);
    const auto corner = [&](float x, float y) {
        const float fx = x / w, fy = y / h;
        ScreenPoint f{fx, fy};
        // Turns the point, held as fractions of the page, clockwise: at 90 the page's top-left (0,
        // 0) lands at (1, 0), the top-right of the screen rectangle.
        switch (placement.view_rotation) {
        case 90: f = {1 - fy, fx}; break;
        case 180: f = {1 - fx, 1 - fy}; break;
        case 270: f = {fy, 1 - fx}; break;
        default: break;
        }
        const ScreenRect& s = placement.screen;
        return ScreenPoint{s.min.x + f.x * s.width(), s.min.y + f.y * s.height()};
    };
    const ScreenPoint a = corner(box[0], box[1]);
    const ScreenPoint b = corner(box[2], box[3]);
    // After a turn the two corners may have swapped sides, so the lesser and greater of each
    // coordinate are picked again.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

std::optional<ScreenPoint> selection_row_origin(const ScreenRect& r, const ScreenRect& v) {
    // The negated test also rejects NaN coordinates; a line that just touches the view's edge
    // still counts as visible.
    if (!(r.min.y <= v.max.y && r.max.y >= v.min.y && r.max.x >= v.min.x && r.min.x <= v.max.x)) {
        return std::nullopt;
    }
    const float left = v.min.x + selection_row_margin;
    // The inner max keeps the clamp's bounds in order, which std::clamp requires: in a view from 0
    // to 400 the upper bound would be -120, below the left bound of 8.
    const float x = std::clamp(r.min.x, left, std::max(left, v.max.x - selection_row_width));
    // With the view's bottom at 800, a line ending at 740 puts the row at 746; one ending at 760
    // lacks the 48 points of room, so the row goes 44 above the line's top.
    const float y = r.max.y + selection_row_height_room < v.max.y
                        ? r.max.y + selection_row_gap_below
                        : std::max(r.min.y - selection_row_gap_above, v.min.y + 6);
    return ScreenPoint{x, y};
}

std::optional<SelectionRegion> text_selection_region(const DocumentTab& tab,
                                                     std::span<const PageGeometry> pages) {
    if (!tab.text_selection || tab.text_selection->page >= pages.size()) return std::nullopt;
    const auto text = tab.page_texts.find(tab.text_selection->page);
    if (text == tab.page_texts.end() || !text->second) return std::nullopt;
    const std::vector<render::Box> boxes = selection_rects(*tab.text_selection, *text->second);
    if (boxes.empty()) return std::nullopt;
    const PageGeometry& page = pages[tab.text_selection->page];
    const render::PageGeometry geometry{
        {page.x0, page.y0, page.x1, page.y1}, page.width, page.height, page.rotation};
    SelectionRegion region{tab.text_selection->page, {}};
    for (const render::Box& b : boxes) {
        // Upper-left, upper-right, lower-left, lower-right, as the text on the page runs.
        const auto [ul, ur, ll, lr] = text->second->char_quad(geometry, b);
        region.quads.push_back({ul.x, ul.y, ur.x, ur.y, ll.x, ll.y, lr.x, lr.y});
    }
    return region;
}

geom::Point region_anchor(const SelectionRegion& region) {
    if (region.quads.empty()) return {0, 0};
    const engine::Quad& q = region.quads.back();
    // Quads run upper-left, upper-right, lower-left, lower-right, so 2 and 6 are the right-hand x
    // values, 1 and 3 the upper y values.
    return {std::max(q[2], q[6]), std::max(q[1], q[3])};
}

namespace {

// The selection's boxes as the page view draws them, in points from the shown page's corner.
std::vector<std::array<float, 4>> shown_selection_boxes(const DocumentTab& tab) {
    std::vector<std::array<float, 4>> boxes;
    if (!tab.text_selection) return boxes;
    const auto text = tab.page_texts.find(tab.text_selection->page);
    if (text == tab.page_texts.end() || !text->second) return boxes;
    for (const render::Box& b : selection_rects(*tab.text_selection, *text->second))
        boxes.push_back({b.x0, b.y0, b.x1, b.y1});
    return boxes;
}

}  // namespace

bool carry_out_selection_action(DocumentTab& tab, std::uint8_t action,
                                const SelectionActionContext& context) {
    if (action == selection_action::none) return false;
    if (action == selection_action::copy) {
        // The text stays selected; only the row goes away for it.
        tab.dismissed_selection = tab.text_selection;
        return true;
    }
    const std::optional<SelectionRegion> region = text_selection_region(tab, context.pages);
    if (!region) return false;
    // Must come before the reset below, since it reads tab.text_selection.
    const std::vector<std::array<float, 4>> shown = shown_selection_boxes(tab);
    tab.text_selection.reset();
    tab.dismissed_selection.reset();
    const auto open_composer = [&](std::uint64_t kind) {
        CommentComposer composer;
        composer.kind = kind;
        composer.page = region->page;
        composer.position = region_anchor(*region);
        composer.focus_requested = true;
        tab.tools.comments.composer = std::move(composer);
    };
    // Static, so that the reference bound below has a list to refer to when the context brings
    // none.
    static const std::vector<settings::CommentStyle> no_styles;
    const auto& styles = context.styles != nullptr ? *context.styles : no_styles;
    if (action >= 2 && action <= 5) {
        // Tool kinds 2 to 5 are highlight, underline, strikeout and squiggly in that order.
        const auto style = static_cast<std::uint8_t>(action - 2);
        // The action serves twice: as the tool kind whose saved look is used, and less 2 as the
        // markup style, so 4 gives style 2.
        replace_queued_edit(tab, tool_comment_edit(styles, static_cast<settings::CommentToolKind>(action),
                                                   context.author,
                                                   engine::comment_tool::TextMarkup{region->quads, style},
                                                   region->page, {}));
        tab.recent_markups.record(context.now, region->page, action, shown);
    } else if (action == selection_action::add_comment) {
        open_composer(CommentComposer::Note);
    } else if (action == selection_action::replace_text) {
        // The composer carries only a page and one anchor point, so the full quads are kept on the
        // tab.
        tab.replace_quads = std::pair{region->page, region->quads};
        open_composer(CommentComposer::ReplacementText);
    }
    // False means only that no copy was asked for; a queued markup ends here too.
    return false;
}

}  // namespace folionix::ui::canvas
