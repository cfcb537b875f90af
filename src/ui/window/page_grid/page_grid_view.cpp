#include "ui/window/page_grid/page_grid_view.hpp"
#include "ui/window/page_grid/page_grid_check.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/canvas/page_coordinates.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/canvas/canvas_colour.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/page_tools.hpp"
#include "ui/canvas/tools/page_grid_drop.hpp"
#include "ui/canvas/tools/page_grid_layout.hpp"
#include "ui/window/widgets/page_card_menu.hpp"
#include "ui/window/page_grid/page_grid_buttons.hpp"
#include "ui/window/page_grid/page_grid_gap.hpp"
#include "ui/window/page_grid/page_grid_header.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr float toolbar_width = 84;
constexpr float toolbar_height = 26;

// The drop line between cards and the count of the pages that travel, beside the pointer.
void draw_drag_feedback(ImDrawList* draw, std::span<const GridCell> cells, std::size_t dragged,
                        ImVec2 pointer, bool copy) {
    if (const auto index = grid_insert_index(cells, {pointer.x, pointer.y})) {
        if (const auto line = grid_drop_line(cells, *index)) {
            draw->AddLine(ImVec2(line->x, line->top), ImVec2(line->x, line->bottom),
                          im_colour(selection_blue), 3);
        }
    }
    const DragMarks marks = grid_drag_marks({pointer.x, pointer.y}, copy);
    if (marks.copy_badge) {
        // A copy says so beside the pointer: a white plus in a filled circle.
        const ImVec2 c(marks.copy_badge->x, marks.copy_badge->y);
        draw->AddCircleFilled(c, 9, im_colour(selection_blue), 24);
        draw->AddCircle(c, 9, im_colour(selection_blue), 24, 1);
        draw->AddLine(ImVec2(c.x - 4, c.y), ImVec2(c.x + 4, c.y), IM_COL32_WHITE, 1.5f);
        draw->AddLine(ImVec2(c.x, c.y - 4), ImVec2(c.x, c.y + 4), IM_COL32_WHITE, 1.5f);
    }
    const std::string label = dragged_pages_label(dragged);
    const ImVec2 size = ImGui::CalcTextSize(label.c_str());
    const ImVec2 at(marks.label.x, marks.label.y);
    draw->AddRectFilled(at, ImVec2(at.x + size.x + 12, at.y + size.y + 6), im_colour(selection_blue), 4);
    draw->AddText(ImVec2(at.x + 6, at.y + 3), IM_COL32_WHITE, label.c_str());
}

// Clipboard, Delete and Escape keys of the grid, unless a text field has the keyboard.
void grid_frame_keys(DocumentTab& tab, FrameInput& input, bool may_change, std::uint64_t page_count,
                     GridFrameOutput& result) {
    if (input.text_input_focused) return;
    GridKeys keys;
    if (may_change) {
        keys.copy = input.consume_key(GLFW_KEY_C, ModCtrl) || input.consume_key(GLFW_KEY_INSERT, ModCtrl);
        keys.cut = input.consume_key(GLFW_KEY_X, ModCtrl) || input.consume_key(GLFW_KEY_DELETE, ModShift);
        keys.paste = input.consume_key(GLFW_KEY_V, ModCtrl) || input.consume_key(GLFW_KEY_INSERT, ModShift);
        keys.erase = input.consume_key(GLFW_KEY_DELETE, 0) || input.consume_key(GLFW_KEY_BACKSPACE, 0);
    }
    keys.escape = input.consume_key(GLFW_KEY_ESCAPE, 0);
    const GridKeyOutcome out =
        grid_keys(keys, grid_selection_list(tab.page_selection, tab.current_page), page_count);
    result.clipboard = out.clipboard;
    if (out.deletion) tab.pending_operation = *out.deletion;
    if (out.clear_selection) tab.page_selection.clear();
}

// What the cards of one frame share: the tab, its pages and where they are drawn.
struct GridFrame {
    DocumentTab& tab;
    std::span<const engine::PageInfo> pages;
    const ScreenRect& area;
    bool interactive;
    bool may_organize;
    float pixels_per_point;
    const theme::Palette& p;
    ImDrawList* draw;
    ImFont* font;
    GridFrameOutput& result;
    std::optional<PageGridAction> card_action;
};

// The scroll a frame asks for: to a page the organizer named, else back to the cell a zoom
// kept in place.
void grid_scroll_request(DocumentTab& tab, const GridLayout& layout, float view_height,
                         std::size_t page_count) {
    const auto anchor = std::exchange(tab.grid_scroll_anchor, std::nullopt);
    if (const auto page = std::exchange(tab.organize_scroll_to, std::nullopt);
        page && *page < page_count && layout.columns > 0) {
        ImGui::SetNextWindowScroll(ImVec2(-1, grid_scroll_to_page(layout, *page, view_height)));
    } else if (anchor && anchor->first < page_count) {
        // The anchored cell's top goes back to where it was before the zoom changed.
        const float cell_top = layout.card({0, grid_top_space}, anchor->first).min.y;
        ImGui::SetNextWindowScroll(ImVec2(-1, std::max(cell_top - anchor->second, 0.0f)));
    }
}

// How the card's widget came out this frame.
struct CardState {
    bool hovered = false;
    bool pointer_inside = false;  // the pointer over the card, also over a button of it
    bool focused = false;
};

// Enter or Space on the focused card, or a driver's click: a keyboard activation counts as a
// click, as for any focusable widget.
bool card_activated(ImGuiID id, bool focused) {
    const bool key = focused && (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                                 ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false) ||
                                 ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Space), false));
    return key || widgets::driver_clicked(id);
}

// The card reads out as a check box: "Page {label}", checked while its page is selected.
void record_card(ImGuiID id, const std::string& label, bool selected, bool focused) {
    WidgetNode node;
    node.id = id;
    node.role = "CheckBox";
    node.clickable = node.focusable = true;
    node.label = i18n::fill_placeholders(i18n::tr("Page {label}"), {{"label", label}});
    node.toggled = selected ? Toggled::True : Toggled::False;
    widgets::record_last_item(std::move(node), focused);
}

// The card's widget: a click selects and goes to the page, a drag carries the selection (or
// the card alone) to a new place, a double click opens the page.
CardState grid_card_widget(GridFrame& g, std::size_t page, const ScreenRect& card,
                           const std::string& label) {
    DocumentTab& tab = g.tab;
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetCursorScreenPos(ImVec2(card.min.x, card.min.y));
    ImGui::PushID(static_cast<int>(page));
    const ImGuiID id = ImGui::GetID("##card");
    if (g.interactive && widgets::driver_focus_asked(id)) ImGui::SetKeyboardFocusHere();
    ImGui::InvisibleButton("##card", ImVec2(card.width(), card.height()));
    ImGui::SetItemAllowOverlap();  // the card's buttons lie on it
    CardState state;
    state.hovered = g.interactive && ImGui::IsItemHovered();
    state.pointer_inside = g.interactive &&
                           ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
                           card.contains({io.MousePos.x, io.MousePos.y});
    state.focused = g.interactive && ImGui::IsItemFocused();
    const bool selected = tab.page_selection.contains(page);
    if (g.interactive &&
        (ImGui::IsItemClicked(ImGuiMouseButton_Left) || card_activated(id, state.focused))) {
        tab.select_page_click(page, io.KeyShift, io.KeyCtrl, false);
        tab.go_to_page(page);
    }
    if (g.interactive && g.may_organize && !tab.tools.grid_drag && ImGui::IsItemActive() &&
        ImGui::IsMouseDragging(ImGuiMouseButton_Left)) {
        tab.tools.grid_drag = start_page_drag(page, tab.page_selection, tab.selection_anchor);
    }
    if (g.interactive && state.hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
        tab.organize_view = false;
        tab.go_to_page(page);
    }
    record_card(id, label, selected, state.focused);
    if (g.interactive) page_context_menu(tab, page, g.may_organize);
    ImGui::PopID();
    return state;
}

// The highlight, the paper with its shadow and the page's image, and the border.
void paint_grid_thumbnail(GridFrame& g, std::size_t page, const ScreenRect& card, bool selected,
                          bool hovered, ScreenRect& thumb) {
    DocumentTab& tab = g.tab;
    const theme::Palette& p = g.p;
    ImDrawList* draw = g.draw;
    const GridCardLook look = grid_card_look(selected, hovered, tab.page_selection.empty(),
                                             page == tab.current_page);
    const ImVec2 inset_min(card.min.x + 6, card.min.y + 6), inset_max(card.max.x - 6, card.max.y - 6);
    if (look.background != GridCardLook::Background::None) {
        draw->AddRectFilled(inset_min, inset_max,
                            theme::packed(look.background == GridCardLook::Background::Highlight
                                              ? p.selection_bg
                                              : p.hover_bg),
                            8);
    }
    if (look.frame) {
        // Stroked inside the inset rectangle: half the width in from each edge.
        draw->AddRect(ImVec2(inset_min.x + 0.75f, inset_min.y + 0.75f),
                      ImVec2(inset_max.x - 0.75f, inset_max.y - 0.75f), theme::packed(p.accent), 8,
                      0, 1.5f);
    }
    const float w = std::max(g.pages[page].width, 1.0f);
    const float h = std::max(g.pages[page].height, 1.0f);
    thumb = grid_thumbnail_rect(card, w, h);
    const ScreenRect shadow = grid_shadow_rect(thumb);
    draw->AddRectFilled(ImVec2(shadow.min.x, shadow.min.y), ImVec2(shadow.max.x, shadow.max.y),
                        theme::packed(p.shadow), 1);
    draw->AddRectFilled(ImVec2(thumb.min.x, thumb.min.y), ImVec2(thumb.max.x, thumb.max.y), IM_COL32_WHITE);
    // A cell drawn larger than the ordinary thumbnail asks for an image of its size.
    const GridCellImage image = grid_cell_image(tab, page, w, thumb.width() * g.pixels_per_point,
                                                grid_rects_overlap(card, g.area));
    if (image.shown_width) g.result.shown_widths.push_back({page, thumb.width() * g.pixels_per_point});
    if (image.request) g.result.large_renders.push_back(*image.request);
    const TextureRef* texture = image.drawn == GridCellTexture::Large
                                    ? &tab.grid_renders.at(page).texture
                                : image.drawn == GridCellTexture::Thumbnail
                                    ? &tab.thumbnail_renders.at(page).texture
                                    : nullptr;
    if (texture != nullptr) {
        draw->AddImage(reinterpret_cast<ImTextureID>((*texture)->id),
                       ImVec2(thumb.min.x, thumb.min.y), ImVec2(thumb.max.x, thumb.max.y));
    }
    // Outside the page: the toolkit strokes inside the rectangle it is given.
    draw->AddRect(ImVec2(thumb.min.x - 1, thumb.min.y - 1), ImVec2(thumb.max.x + 1, thumb.max.y + 1),
                  theme::packed(p.border), 0, 0, 1.0f);
}

// The page's label under its thumbnail, the rotate and delete buttons and the check box.
void grid_card_controls(GridFrame& g, std::size_t page, const ScreenRect& card, bool selected,
                        const CardState& state, const std::string& label) {
    DocumentTab& tab = g.tab;
    const GridLabelBox box = grid_label_box(card);
    const std::string shown =
        elide_grid_label(label, box.clip.width(), [&](std::string_view t) {
            return g.font->CalcTextSizeA(12, FLT_MAX, 0, t.data(), t.data() + t.size()).x;
        });
    const ImVec2 extent = g.font->CalcTextSizeA(12, FLT_MAX, 0, shown.c_str());
    g.draw->PushClipRect(ImVec2(box.clip.min.x, box.clip.min.y), ImVec2(box.clip.max.x, box.clip.max.y),
                         true);
    g.draw->AddText(g.font, 12, ImVec2(box.centre.x - extent.x / 2, box.centre.y - extent.y / 2),
                    theme::packed(g.p.text_secondary), shown.c_str());
    g.draw->PopClipRect();
    // Rotate and delete buttons under the thumbnail, shown on the highlighted card (the
    // selected ones, or the current page while nothing is selected), the one under the pointer
    // (also while it is over one of these buttons) and the one holding keyboard focus.
    const bool highlighted = selected || (tab.page_selection.empty() && page == tab.current_page);
    if (state.pointer_inside || state.focused || highlighted) {
        ImGui::SetCursorScreenPos(ImVec2(card.centre().x - toolbar_width / 2,
                                         card.max.y - toolbar_height - 11));
        page_hover_row(g.interactive && g.may_organize, label, page, g.pages.size(), g.card_action);
    }
    if (g.interactive) {
        ImGui::PushID(static_cast<int>(page));
        const std::string name =
            i18n::fill_placeholders(i18n::tr("Select page {label}"), {{"label", label}});
        if (page_check_box(page_check_box_rect(card), selected, name)) {
            toggle_page_selection(tab, page);
            tab.go_to_page(page);
        }
        ImGui::PopID();
    }
}

void grid_card(GridFrame& g, std::size_t page, const ScreenRect& card, std::vector<GridCell>& cells) {
    const bool selected = g.tab.page_selection.contains(page);
    const std::string label =
        g.pages[page].label.empty() ? std::to_string(page + 1) : g.pages[page].label;
    const CardState state = grid_card_widget(g, page, card, label);
    cells.push_back({page, card});
    ScreenRect thumb;
    paint_grid_thumbnail(g, page, card, selected, state.hovered, thumb);
    // The row of cards above and below the view is built too; its thumbnails may wait.
    g.tab.want_thumbnail(page, grid_rects_overlap(card, g.area));
    grid_card_controls(g, page, card, selected, state, label);
}

// While the pages are dragged, the drop line and their count; on release they move there (or,
// with Ctrl, are copied).
void grid_drag_step(DocumentTab& tab, ImDrawList* draw, std::span<const GridCell> cells,
                    bool interactive) {
    if (!tab.tools.grid_drag) return;
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 pointer = io.MousePos;
    if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        if (ImGui::IsMousePosValid(&pointer))
            draw_drag_feedback(draw, cells, tab.tools.grid_drag->size(), pointer, io.KeyCtrl);
        return;
    }
    const std::vector<std::uint64_t> dragged = *std::exchange(tab.tools.grid_drag, std::nullopt);
    // A release with no pointer position (let go outside the window) drops nowhere.
    if (!ImGui::IsMousePosValid(&pointer)) return;
    const auto index = grid_insert_index(cells, {pointer.x, pointer.y});
    if (interactive && index) {
        PageDrop drop = drop_pages(dragged, *index, io.KeyCtrl);
        // The drop replaces an edit still waiting in the slot, as a new choice should.
        if (drop.operation) replace_queued_edit(tab, std::move(*drop.operation));
        if (drop.selection) tab.page_selection = std::move(*drop.selection);
    }
}

// Insertion gaps before every page and after the last, while nothing is dragged.
void grid_insertion_gaps(GridFrame& g, std::span<const GridCell> cells, float cell_height) {
    if (!g.interactive || !g.may_organize || g.tab.tools.grid_drag) return;
    const auto label_of = [&](std::uint64_t page) {
        return g.pages[page].label.empty() ? std::to_string(page + 1) : g.pages[page].label;
    };
    for (const GridInsertPoint& gap :
         grid_insert_points(cells, g.pages.size(), cell_height, true, label_of)) {
        if (insertion_gap(gap.index, gap.centre, gap.line_height, gap.tooltip, g.p)) {
            g.result.insert_before = gap.index;
        }
    }
}

// Files dropped on the grid go before the page the pointer is nearest to; Ctrl+wheel over the
// grid or a shortcut zooms, keeping the cell in view in place.
void grid_drop_and_zoom(DocumentTab& tab, std::span<const GridCell> cells, const ScreenRect& area,
                        bool interactive, bool may_organize, float zoom_factor, bool panning) {
    const ImGuiIO& io = ImGui::GetIO();
    const ScreenPoint pointer{io.MousePos.x, io.MousePos.y};
    const bool pointer_inside = std::isfinite(pointer.x) && std::isfinite(pointer.y) &&
                                area.contains(pointer);
    tab.grid_drop_index.reset();
    if (pointer_inside && may_organize && !tab.tools.grid_drag) {
        tab.grid_drop_index = grid_insert_index(cells, pointer);
    }
    if (const auto zoom = next_grid_zoom(tab.grid_zoom, interactive ? zoom_factor : 1, pointer_inside,
                                         panning,
                                         std::exchange(tab.grid_zoom_request, std::nullopt))) {
        tab.grid_zoom = *zoom;
        if (const auto kept = grid_zoom_anchor(cells, area, pointer_inside ? std::optional(pointer) : std::nullopt)) {
            tab.grid_scroll_anchor = std::pair{kept->page, kept->offset};
        }
    }
}

// The middle button grabs the grid as it grabs the pages (inside the grid's scroll area); the
// scroll follows from the next frame. A view under a dialog lets the pan go.
void grid_middle_pan(MiddlePan& pan, const ScreenRect& area, bool interactive) {
    if (!interactive) {
        pan = {};
        return;
    }
    const bool on_top = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    const ScreenPoint moved = middle_pan_input(pan, middle_pan_seen(on_top), area);
    if (moved.y != 0) ImGui::SetScrollY(std::max(ImGui::GetScrollY() - moved.y, 0.0f));
}

}  // namespace

engine::EditOp grid_action_edit(const PageGridAction& action) {
    return std::visit(
        [](const auto& a) -> engine::EditOp {
            using T = std::decay_t<decltype(a)>;
            engine::PageList pages(a.pages.begin(), a.pages.end());
            if constexpr (std::is_same_v<T, RotatePages>) {
                return engine::EditOp::RotatePages{std::move(pages), a.degrees};
            } else if constexpr (std::is_same_v<T, DeletePages>) {
                return engine::EditOp::DeletePages{std::move(pages)};
            } else {
                return engine::EditOp::MovePages{std::move(pages), a.to};
            }
        },
        action);
}

GridFrameOutput page_grid_view(DocumentTab& tab, MiddlePan& pan, std::span<const engine::PageInfo> pages,
                               const ScreenRect& whole_area, FrameInput& input, bool in_use,
                               bool may_organize, float zoom_factor, bool has_changes,
                               float pixels_per_point) {
    const theme::Palette p = theme::palette();
    // While the pages are panned no card reacts; they are drawn as they are, not dimmed.
    bool interactive = in_use && !pan.active;
    GridFrameOutput result;
    tab.grid_zoom = std::clamp(tab.grid_zoom, grid_zoom_min, grid_zoom_max);
    std::optional<PageGridAction> header_action;
    const float header = organize_header(tab, pages, whole_area, interactive, may_organize,
                                          has_changes, header_action);
    ImGui::SetCursorScreenPos(ImVec2(whole_area.min.x, whole_area.min.y + header));
    const ScreenRect area{{whole_area.min.x, whole_area.min.y + header}, whole_area.max};
    tab.view_rect = area;

    const ScreenPoint cell = grid_cell_size(tab.grid_zoom);
    const GridLayout layout = grid_layout(area.width(), pages.size(), cell);
    // The scroll area never scrolls over less than 64 points either way, however small the grid.
    constexpr float min_scrolled_side = 64;
    const float content_height = layout.height() + 2 * grid_top_space;
    ImGui::SetNextWindowContentSize(ImVec2(std::max(area.width(), min_scrolled_side),
                                           std::max(content_height, min_scrolled_side)));
    grid_scroll_request(tab, layout, area.height(), pages.size());
    const std::string id = "page-grid-" + std::to_string(tab.document_id);
    ImGui::BeginChild(id.c_str(), ImVec2(area.width(), area.height()), false, ImGuiWindowFlags_NoBackground);
    grid_middle_pan(pan, area, in_use);
    if (pan.active) interactive = false;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 pos = ImGui::GetWindowPos();
    const ScreenPoint origin{pos.x, pos.y - ImGui::GetScrollY() + grid_top_space};
    const float scroll = ImGui::GetScrollY();
    const RowSpan rows = grid_rows_to_build(layout, scroll - grid_top_space, scroll + area.height());
    tab.thumbnails_wanted.clear();
    GridFrame g{tab,  pages, area, interactive, may_organize, pixels_per_point, p, draw,
                theme::font(theme::FontFamily::Proportional, 12), result, std::nullopt};
    std::vector<GridCell> cells;
    for (std::size_t row = rows.first; row < rows.end; ++row) {
        for (std::size_t column = 0; column < layout.columns; ++column) {
            const std::size_t page = row * layout.columns + column;
            if (page >= pages.size()) break;
            grid_card(g, page, layout.card(origin, page), cells);
        }
    }
    std::optional<PageGridAction>& card_action = g.card_action;
    if (!card_action && header_action) card_action = std::move(header_action);
    if (card_action) {
        // A card button's click replaces whatever waits in the slot, as a new choice should.
        tab.pending_operation = grid_action_edit(*card_action);
        tab.tools.last_queued = tab.pending_operation->action_name().render(
            tab.pending_operation->action_name().template_text);
    }
    grid_drag_step(tab, draw, cells, interactive);
    grid_insertion_gaps(g, cells, cell.y);
    ImGui::EndChild();
    if (interactive) grid_frame_keys(tab, input, may_organize, pages.size(), result);
    grid_drop_and_zoom(tab, cells, area, interactive, may_organize, zoom_factor, pan.active);
    paint_pan_feedback(pan);
    return result;
}

}  // namespace folionix::ui::canvas
