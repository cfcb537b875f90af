#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/document/document_facts.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/pages_panel_rules.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/menus/context_menus.hpp"
#include "ui/widgets/side_panel_state.hpp"
#include "ui/window/widgets/hover_background.hpp"
#include "ui/window/widgets/menu_rows.hpp"
#include "ui/window/widgets/page_card_menu.hpp"
#include "ui/window/docking/side_panel_contents.hpp"
#include "ui/window/docking/page_context_menu.hpp"

namespace folionix::ui::panels {

namespace {

constexpr float pages_row_gap = 4;
// The cell's margin around its page, and the points around the list's visible part within which
// a page's thumbnail is already asked for, so it is there when scrolled to.
constexpr float cell_margin = 8;
constexpr float thumbnail_reach = 200;
constexpr float cell_label_points = 12;
constexpr float drag_line_past_end = 20;
constexpr float files_line_past_end = 2;

// The rows' screen extents, one per page in page order, as drawn this frame.
using RowSpans = std::vector<widgets::PageRowSpan>;

void draw_insertion_line(const RowSpans& rows, float left, float right, std::uint64_t index,
                         float past_end) {
    if (const std::optional<float> y = widgets::insertion_line_y(rows, index, past_end)) {
        ImGui::GetWindowDrawList()->AddLine(ImVec2(left, *y), ImVec2(right, *y),
                                            theme::packed(theme::palette().accent), 3);
    }
}

// A plain click goes to the page and leaves no pages selected, so that browsing the thumbnails
// never narrows what page commands act on. Shift and Ctrl only change the selection: Shift
// extends it, Ctrl toggles the page and keeps the page shown before as its first member.
void click_row(DocumentTab& tab, widgets::PagesPanelTab& state, std::uint64_t page, bool shift,
               bool ctrl, std::optional<NavigationRequest>& navigation) {
    if (shift || ctrl) {
        tab.select_page_click(page, shift, ctrl, true);
        return;
    }
    tab.page_selection.clear();
    tab.selection_anchor.reset();
    // The row is in sight already: the list need not scroll to it as to a page turned elsewhere.
    state.seen_page = page;
    navigation = navigation::Page{page};
}

// Keys act on the panel only while the pointer is over it. Escape is looked at first, so Escape
// and Delete in one frame both act. A deletion ends a drag under way: its pages were counted
// before the deletion, and its release would move the wrong ones or replace the deletion.
void panel_keys(FrameInput& input, DocumentTab& tab, widgets::PagesPanelTab& state, bool editable,
                bool pointer_over) {
    const bool typing = input.text_input_focused || ImGui::GetIO().WantTextInput;
    if (!tab.page_selection.empty() && !typing && pointer_over &&
        input.consume_key(GLFW_KEY_ESCAPE, 0)) {
        // Back from the selection to the page being read: the view returns to it, and a later
        // Shift-click extends from it.
        tab.page_selection.clear();
        tab.selection_anchor.reset();
        if (tab.current_page < tab.page_count) {
            tab.selection_anchor = tab.current_page;
            tab.pending_scroll = PendingScroll{tab.current_page, 0};
        }
    }
    if (editable && !typing && pointer_over &&
        (input.consume_key(GLFW_KEY_DELETE, 0) || input.consume_key(GLFW_KEY_BACKSPACE, 0))) {
        if (tab.queue_delete_pages(tab.page_count) && state.drag) {
            // The held cell lets go too, so the button still down starts no drag of its own.
            state.drag.reset();
            ImGui::ClearActiveID();
        }
    }
}

// What the rows of one frame share.
struct PageRows {
    DocumentTab& tab;
    widgets::PagesPanelTab& state;
    const engine::OpenDocument& doc;
    const theme::Palette& p;
    bool editable;
    bool scroll_to_current;
    float width;      // the thumbnails'
    float row_width;
    ImVec2 list_min;  // the list's visible part
    ImVec2 list_max;
    std::optional<NavigationRequest>& navigation;
    RowSpans rows;  // the cells, without their labels
    bool released = false;
};

// A drag carries the selection, or the current page when none is selected. A page dragged from
// outside those is moved alone and becomes the selection, so the pages that move are the ones
// the panel marks.
void start_page_drag(DocumentTab& tab, widgets::PagesPanelTab& state, std::uint64_t page) {
    std::vector<std::uint64_t> dragged(tab.page_selection.begin(), tab.page_selection.end());
    if (dragged.empty()) dragged = {tab.current_page};
    if (std::ranges::find(dragged, page) == dragged.end()) {
        dragged = {page};
        if (page < tab.page_count) {
            tab.page_selection = {page};
            tab.selection_anchor = page;
        }
        tab.pending_scroll = PendingScroll{page, 0};
    }
    state.drag = std::move(dragged);
}

// A cell's places: the cell (its page inset by the margin) and its label under it.
struct CellBox {
    ImVec2 min, max;
    ImVec2 label_at;
    float label_height = 0;
    ImFont* label_font = nullptr;
};

// A cell's widget: a click goes to or selects the page, a drag carries the selection (or the
// page alone). Gives the hover and press factors of its background.
theme::Interaction page_cell_widget(PageRows& r, std::size_t page, const CellBox& box,
                                    bool selected) {
    DocumentTab& tab = r.tab;
    ImGui::SetCursorScreenPos(box.min);
    // The cell is named by its page number, which is unique where labels may repeat; its label
    // is drawn under it. The toolkit's own row fills are hidden: the cell eases into its own.
    const std::string id = i18n::fill_placeholders(i18n::tr("Page {n}"),
                                                   {{"n", std::to_string(page + 1)}}) +
                           "##page_row";
    for (const ImGuiCol hidden :
         {ImGuiCol_Text, ImGuiCol_Header, ImGuiCol_HeaderHovered, ImGuiCol_HeaderActive})
        ImGui::PushStyleColor(hidden, ImVec4(0, 0, 0, 0));
    // The cell alone senses the pointer, not the spacing around it.
    const bool clicked = widgets::selectable(id.c_str(), selected,
                                             ImGuiSelectableFlags_NoPadWithHalfSpacing,
                                             ImVec2(box.max.x - box.min.x, box.max.y - box.min.y));
    ImGui::PopStyleColor(4);
    const bool held = ImGui::IsItemActive();
    const bool hovered = ImGui::IsItemHovered();
    const theme::Interaction f = theme::interaction_animation(ImGui::GetItemID(), hovered || held, held);
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    if (clicked)
        click_row(tab, r.state, page, ImGui::GetIO().KeyShift, ImGui::GetIO().KeyCtrl, r.navigation);
    // Each cell's menu is its own: with one id, every cell in sight would draw the open menu
    // and the last of them take the selection.
    ImGui::PushID(static_cast<int>(page));
    page_context_menu(tab, page, r.editable, r.doc.pages.size());
    ImGui::PopID();
    if (r.editable && !r.state.drag && held && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) {
        start_page_drag(tab, r.state, page);
    }
    // Only a release over a page drops; one anywhere else ends the drag with no move.
    if (r.state.drag && ImGui::IsMouseReleased(ImGuiMouseButton_Left) &&
        ImGui::IsMouseHoveringRect(box.min, box.max, false))
        r.released = true;
    return f;
}

// The cell's background, the selection's outline, the page on white with its border, and the
// label under the cell. The page shown and the selected pages are active.
void paint_page_cell(PageRows& r, std::size_t page, const CellBox& box, const std::string& label,
                     theme::Interaction f, bool selected, bool current) {
    const theme::Palette& p = r.p;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    constexpr float radius = 8;
    const bool active = current || selected;
    widgets::hover_background(draw, box.min, box.max, f, p, active, radius);
    if (selected) draw->AddRect(box.min, box.max, theme::packed(p.accent), radius, 0, 1.5f);
    const ImVec2 min(box.min.x + cell_margin, box.min.y + cell_margin);
    const ImVec2 max(box.max.x - cell_margin, box.max.y - cell_margin);
    draw->AddRectFilled(min, max, IM_COL32_WHITE);
    const auto image = r.tab.thumbnail_renders.find(page);
    if (image != r.tab.thumbnail_renders.end() && image->second.texture) {
        draw->AddImage(reinterpret_cast<ImTextureID>(image->second.texture->id), min, max);
    }
    draw->AddRect(min, max, theme::packed(current ? p.accent : p.border), 0, 0,
                  current ? 2.0f : 1.0f);
    draw->AddText(box.label_font, cell_label_points, box.label_at, theme::packed(active ? p.accent_text : p.text_secondary),
                  label.c_str());
}

constexpr float scroll_ease_seconds = 0.25f;
constexpr ImGuiID scroll_ease_key = 0x70677363;

// Starts easing the list's scroll just far enough to bring the extent from `top` to `bottom`
// into sight; a cell taller than the list shows its top.
void ease_into_view(widgets::PagesPanelTab& state, float top, float bottom) {
    const ImGuiWindow* list = ImGui::GetCurrentWindow();
    const float shown_top = list->InnerRect.Min.y, shown_bottom = list->InnerRect.Max.y;
    float by = 0;
    if (top < shown_top) {
        by = top - shown_top;
    } else if (bottom > shown_bottom) {
        by = std::min(bottom - shown_bottom, top - shown_top);
    }
    if (by == 0) return;
    const float now = ImGui::GetScrollY();
    state.scroll_ease = widgets::PagesPanelTab::ScrollEase{now, now + by};
    ImGui::GetStateStorage()->SetFloat(scroll_ease_key, 0.0f);
}

// One frame of the easing; the wheel under the pointer takes the list over.
void scroll_ease_step(widgets::PagesPanelTab& state) {
    if (!state.scroll_ease) return;
    if (ImGui::GetIO().MouseWheel != 0 &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows)) {
        state.scroll_ease.reset();
        return;
    }
    const float f = theme::transition_factor(scroll_ease_key, true, scroll_ease_seconds);
    const auto [from, to] = *state.scroll_ease;
    ImGui::SetScrollY(from + (to - from) * f);
    if (f >= 1) state.scroll_ease.reset();
}

void page_thumbnail_cell(PageRows& r, std::size_t page) {
    DocumentTab& tab = r.tab;
    const engine::PageInfo& info = r.doc.pages[page];
    // A page without width is taken as 1 point wide.
    const float cell_width = r.width + 2 * cell_margin;
    const float cell_height = r.width * info.height / std::max(info.width, 1.0f) + 2 * cell_margin;
    ImFont* font = theme::font(theme::FontFamily::Medium, cell_label_points);
    if (font == nullptr) font = ImGui::GetFont();
    const ImVec2 top = ImGui::GetCursorScreenPos();
    CellBox box;
    box.min = ImVec2(top.x + (r.row_width - cell_width) / 2, top.y);
    box.max = ImVec2(box.min.x + cell_width, top.y + cell_height);
    // The label is one line whatever it says: its height is known without laying it out.
    box.label_height = font->CalcTextSizeA(cell_label_points, FLT_MAX, 0, "").y;
    box.label_font = font;
    const ImVec2 bottom(top.x + r.row_width, box.max.y + box.label_height);
    const bool selected = tab.page_selection.contains(page);
    const bool current = tab.current_page == page;
    r.rows.push_back({page, box.min.y, box.max.y});
    if (box.max.y >= r.list_min.y - thumbnail_reach && box.min.y <= r.list_max.y + thumbnail_reach)
        tab.want_thumbnail(page, false);
    if (current && r.scroll_to_current) ease_into_view(r.state, box.min.y, bottom.y);
    // A long document has thousands of cells: those out of sight only keep their place, and
    // make no label.
    if (ImGui::IsRectVisible(top, bottom)) {
        const std::string label = i18n::fill_placeholders(
            i18n::tr("Page {label}"),
            {{"label", info.label.empty() ? std::to_string(page + 1) : info.label}});
        const float label_width = font->CalcTextSizeA(cell_label_points, FLT_MAX, 0, label.c_str()).x;
        box.label_at = ImVec2(top.x + (r.row_width - label_width) / 2, box.max.y);
        const theme::Interaction f = page_cell_widget(r, page, box, selected);
        paint_page_cell(r, page, box, label, f, selected, current);
    }
    ImGui::SetCursorScreenPos(top);
    ImGui::Dummy(ImVec2(r.row_width, bottom.y - top.y));
    ImGui::Dummy(ImVec2(0, pages_row_gap));
}

// While pages are dragged: the insertion line, their count at the pointer and the list's
// scrolling at its edges; on release they move there.
// True when the drag wants the next frame whether or not input comes: the list scrolls at its
// edges while the pointer rests there.
bool page_drag_step(PageRows& r, ImVec2 mouse, bool pointer_known, float left, ImVec2 list_min,
                    ImVec2 list_max) {
    widgets::PagesPanelTab& state = r.state;
    DocumentTab& tab = r.tab;
    if (!state.drag) return false;
    const std::uint64_t n = state.drag->size();
    if (!r.released && !ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        state.drag.reset();
        return false;
    }
    if (!pointer_known) {
        if (r.released) state.drag.reset();
        return false;
    }
    const std::optional<std::uint64_t> index = widgets::insertion_index(r.rows, mouse.y);
    // The line spans a cell, not the row: every cell is as wide as the first and centred.
    const float cell_left = left + (r.row_width - (r.width + 2 * cell_margin)) / 2;
    if (index)
        draw_insertion_line(r.rows, cell_left, cell_left + r.width + 2 * cell_margin, *index,
                            drag_line_past_end);
    const std::string label =
        i18n::tr_plural(i18n::current_language(), n, "{n} page", "{n} pages");
    ImGui::GetForegroundDrawList()->AddText(
        theme::font(theme::FontFamily::Medium, 12), 12, ImVec2(mouse.x + 14, mouse.y + 14),
        theme::packed(r.p.accent_text), label.c_str());
    if (const float step = widgets::edge_scroll(mouse.y, list_min.y, list_max.y); step != 0)
        ImGui::SetScrollY(ImGui::GetScrollY() + step);
    if (!r.released) return true;
    std::vector<std::uint64_t> dragged = std::move(*state.drag);
    state.drag.reset();
    if (index) {
        if (auto move = widgets::move_dragged_pages(std::move(dragged), *index, tab.current_page)) {
            tab.current_page = move->current;
            tab.page_selection = std::move(move->selection);
            tab.pending_operation =
                engine::EditOp{engine::EditOp::MovePages{move->pages, move->target}};
        }
    }
    return true;
}

}  // namespace

// The menu of a page row's secondary click. A page outside the pages acted on becomes the
// selection first, so the rows act on what was clicked; a click inside a selection keeps it.
void page_context_menu(DocumentTab& tab, std::uint64_t page, bool editable,
                       std::uint64_t page_count) {
    bool open = false;
    {
        const menus::MenuPadding padding;
        open = ImGui::BeginPopupContextItem("##page_menu");
    }
    if (!open) return;
    const bool acted_on =
        tab.page_selection.empty() ? page == tab.current_page : tab.page_selection.contains(page);
    if (!acted_on && page < tab.page_count) {
        tab.page_selection = {page};
        tab.selection_anchor = page;
    }
    if (const auto chosen = menus::draw_menu_rows(menus::page_card_menu_entries(editable))) {
        tab.pending_action = PendingAction{menus::run_command_action, 0, *chosen};
        ImGui::CloseCurrentPopup();
    }
    ImGui::Separator();
    // Counted against the pages the panel lists, which are the ones the user sees and chose.
    const std::uint64_t acting = tab.page_selection.empty() ? 1 : tab.page_selection.size();
    if (widgets::menu_item(std::string(i18n::tr("Delete pages")).c_str(), nullptr, false,
                           editable && acting < page_count)) {
        tab.queue_delete_pages(page_count);
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

bool page_thumbnail_list(widgets::SidePanelsState& panels, FrameInput& input,
                         DocumentTab& tab, const engine::OpenDocument& doc, bool overlay_active,
                         std::optional<NavigationRequest>& navigation) {
    widgets::PagesPanelTab& state = panels.pages[doc.id];
    const theme::Palette p = theme::palette();
    const bool editable = doc.loaded() && engine::can_assemble(doc);
    const ImVec2 window_min = ImGui::GetWindowPos();
    const ImVec2 window_max(window_min.x + ImGui::GetWindowSize().x,
                            window_min.y + ImGui::GetWindowSize().y);
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const bool pointer_known = ImGui::IsMousePosValid(&mouse);
    const bool pointer_over = pointer_known && mouse.x >= window_min.x && mouse.x <= window_max.x &&
                              mouse.y >= window_min.y && mouse.y <= window_max.y;
    if (!overlay_active) panel_keys(input, tab, state, editable, pointer_over);

    widgets::begin_child("##page_rows");
    const ImVec2 list_min = ImGui::GetWindowPos();
    const ImVec2 list_max(list_min.x + ImGui::GetWindowSize().x,
                          list_min.y + ImGui::GetWindowSize().y);
    const float left = ImGui::GetCursorScreenPos().x;
    const bool scroll_to_current = state.seen_page != tab.current_page && !state.drag;
    state.seen_page = tab.current_page;
    PageRows r{tab,
               state,
               doc,
               p,
               editable,
               scroll_to_current,
               widgets::thumbnail_width(ImGui::GetContentRegionAvail().x),
               ImGui::GetContentRegionAvail().x,
               list_min,
               list_max,
               navigation,
               {}};
    const std::size_t count = std::min<std::size_t>(doc.pages.size(), tab.page_count);
    for (std::size_t page = 0; page < count; ++page) page_thumbnail_cell(r, page);
    scroll_ease_step(state);
    const bool frame_wanted = page_drag_step(r, mouse, pointer_known, left, list_min, list_max);
    widgets::end_child();

    // Where files dropped on the panel would be inserted, for the window's drop handling; while
    // a dialog is open over the window the panel takes no drops.
    if (editable && !overlay_active) {
        state.rect = widgets::PanelRect{window_min.x, window_min.y, window_max.x, window_max.y};
        state.rows = std::move(r.rows);
    }
    return frame_wanted;
}

}  // namespace folionix::ui::panels
