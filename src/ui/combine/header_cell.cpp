/*
 * Draws one column header and turns a frame's clicks, keys, drags and menu choice into at most one
 * action for the table. header_cell registers the cell as an item, paints it, then fills a
 * CellEvents that cell_action resolves and report writes to the slot shared by the row. The small
 * functions before it hold the decisions and, apart from translation, need no toolkit state. The
 * dragged column lives in the toolkit's drag payload, so cells learn of each other's drags without
 * shared members here.
 */
#include "ui/combine/header_cell.hpp"

#include <algorithm>
#include <cfloat>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::combine {

// FileName, id 0, has no case of its own and is answered by the default.
std::string_view column_title_english(std::uint8_t column) {
    switch (column) {
        case 1:
            return "Pages";
        case 2:
            return "Size";
        case 3:
            return "Modified";
        case 4:
            return "Warnings";
        default:
            return "File name";
    }
}

std::string_view column_title(Column column) {
    return i18n::tr(column_title_english(static_cast<std::uint8_t>(column)));
}

bool is_sorted(Column cell, const std::optional<SortState>& sort) {
    return sort.has_value() && sort->column == cell;
}

std::optional<std::string_view> sort_mark(Column cell, const std::optional<SortState>& sort) {
    if (!is_sorted(cell, sort)) {
        return std::nullopt;
    }
    return sort->ascending ? "chevron-up" : "chevron-down";
}

// With the title "Size" and an ascending sort on that column this gives "Size, sorted ascending";
// on other cells the title stands alone.
std::string accessible_label(std::string_view title, Column cell,
                             const std::optional<SortState>& sort) {
    std::string label(title);
    if (is_sorted(cell, sort)) {
        label += ", ";
        label += i18n::tr(sort->ascending ? "sorted ascending" : "sorted descending");
    }
    return label;
}

// For a cell from 100 to 200 the centre is 150: a pointer at 160 is in the right half, one at
// exactly 150 is not. header_cell uses this same test to place the drop line, so the line shows
// the side that the MoveRequest will carry.
bool right_half(float cell_x0, float cell_x1, std::optional<float> pointer_x) {
    return pointer_x.has_value() && *pointer_x > (cell_x0 + cell_x1) / 2;
}

// The pressed fill wins over hover, so the source cell stays marked while the pointer is dragging
// over other cells.
HeaderFill header_fill(bool being_dragged, bool held, bool hovered) {
    if (being_dragged || held) {
        return HeaderFill::Pressed;
    }
    return hovered ? HeaderFill::Hover : HeaderFill::None;
}

std::optional<HeaderAction> cell_action(Column cell, float cell_x0, float cell_x1,
                                        const CellEvents& events) {
    std::optional<HeaderAction> action;
    if (events.released_over && events.payload.has_value() && *events.payload != cell) {
        action = MoveRequest{*events.payload, cell, right_half(cell_x0, cell_x1, events.pointer_x)};
    }
    if (events.reset_chosen) {
        action = ResetRequest{};
    }
    if (events.activated) {
        action = SortRequest{cell};
    }
    return action;
}

void report(std::optional<HeaderAction>& slot, const std::optional<HeaderAction>& produced) {
    // Cells of a row write to one slot in turn. Copying an empty result would let a later cell
    // erase what an earlier one reported; if two cells report in one frame, the later one stands.
    if (produced.has_value()) {
        slot = produced;
    }
}

namespace {

// The column a drag carries, when the toolkit's payload is one.
std::optional<Column> dragged_column() {
    const ImGuiPayload* payload = ImGui::GetDragDropPayload();
    // The type and size are checked before the data is read, because drags of other kinds can be
    // active too. The size of 1 matches the single byte that header_cell puts into the payload.
    if (payload == nullptr || !payload->IsDataType(column_payload_type) || payload->DataSize != 1) {
        return std::nullopt;
    }
    return static_cast<Column>(*static_cast<const std::uint8_t*>(payload->Data));
}

// The context menu of a cell: one entry that resets the columns.
bool reset_columns_item() {
    bool chosen = false;
    // BeginPopup is true only while the menu is open, and EndPopup may be called only then. The
    // registry's container is opened and closed inside the same branch, so the two stay paired
    // around the menu item.
    if (ImGui::BeginPopup("header-menu")) {
        WidgetNode menu;
        menu.id = ImGui::GetCurrentWindow()->ID;
        menu.role = "Menu";
        widgets::registry().open_container(std::move(menu));
        if (widgets::menu_item(std::string(i18n::tr("Reset columns")).c_str())) {
            chosen = true;
            ImGui::CloseCurrentPopup();
        }
        widgets::registry().close_container();
        ImGui::EndPopup();
    }
    return chosen;
}

}  // namespace

void header_cell(const theme::Palette& palette, Column column, const std::optional<SortState>& sort,
                 std::optional<HeaderAction>& slot, IconPainter paint_icon) {
    ImGuiContext& g = *GImGui;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const std::uint8_t column_byte = static_cast<std::uint8_t>(column);
    // The column goes on the ID stack so that cells using the same "header-cell" and "header-menu"
    // names get different ids. OpenPopup and BeginPopup must both run before the PopID at the end,
    // or the menu's ids would not match.
    ImGui::PushID(column_byte);
    const ImGuiID id = window->GetID("header-cell");

    const std::string_view title = column_title(column);
    const bool sorted = is_sorted(column, sort);
    const ImVec2 origin = window->DC.CursorPos;
    ImVec2 size = ImGui::GetContentRegionAvail();
    // Without any height left the rectangle would be empty or inverted, so the normal frame height
    // is used.
    size.y = size.y > 0 ? size.y : ImGui::GetFrameHeight();
    const ImRect rect(origin, ImVec2(origin.x + size.x, origin.y + size.y));

    // SetKeyboardFocusHere acts on the next item submitted, so it has to come before ItemAdd.
    if (widgets::driver_focus_asked(id)) {
        ImGui::SetKeyboardFocusHere();
    }
    ImGui::ItemSize(rect);
    ImGui::ItemAdd(rect, id, nullptr, ImGuiItemFlags_Inputable);
    const bool disabled = widgets::item_disabled();
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
    // Enter or Space on the focused cell activates it, also while the toolkit hides the
    // keyboard focus (after the focus was moved there by code).
    const bool key_activated =
        ImGui::IsItemFocused() && !disabled &&
        (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false) ||
         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Space), false));
    // A press that moved past the drag threshold was a drag, not a click.
    const bool by_keyboard = g.NavActivateId == id || g.NavActivatePressedId == id;
    // The mouse test uses IsMouseDragPastThreshold because it still answers on the frame of
    // release, when IsMouseDragging is already false. Keyboard activation skips it, since the
    // stored drag distance may belong to an earlier mouse press. The key checks above pass false
    // for repeat, so holding a key sorts once instead of flipping the direction again and again.
    // Key presses and driver clicks are read outside ButtonBehavior and so check the disabled
    // state themselves.
    const bool activated =
        (pressed && (by_keyboard || !ImGui::IsMouseDragPastThreshold(ImGuiMouseButton_Left))) ||
        key_activated || (widgets::driver_clicked(id) && !disabled);

    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.disabled = disabled;
    node.clickable = node.focusable = true;
    node.label = accessible_label(title, column, sort);
    node.description = std::string(
        i18n::tr("Click to sort, drag to move the column. Drag its edge to resize it."));
    // This records the last submitted item, so no other item may be added between ItemAdd and
    // here.
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());

    ImDrawList* painter = window->DrawList;
    // Read once and used for the fill, the drop target and the tooltip. A drag that begins further
    // down in this frame isn't in it yet; the held state already gives the pressed fill then.
    const std::optional<Column> payload = dragged_column();
    const HeaderFill fill = header_fill(payload == column, held, hovered);
    if (fill != HeaderFill::None) {
        const theme::Color colour =
            fill == HeaderFill::Pressed ? palette.pressed_bg : palette.hover_bg;
        painter->AddRectFilled(rect.Min, rect.Max, theme::packed(colour), header_fill_radius);
    }

    // The title in the "medium" family; the toolkit's own font only where none is installed.
    ImFont* title_font = theme::font(theme::FontFamily::Medium, header_title_points);
    const float title_points = title_font != nullptr ? header_title_points : ImGui::GetFontSize();
    if (title_font == nullptr)
        title_font = ImGui::GetFont();
    // The end pointer is passed here and to AddText because a string_view need not end in a null
    // character.
    const ImVec2 title_size = title_font->CalcTextSizeA(title_points, FLT_MAX, 0.0f, title.data(),
                                                        title.data() + title.size());
    const float middle = (rect.Min.y + rect.Max.y) / 2;
    if (!title.empty()) {
        painter->AddText(title_font, title_points,
                         ImVec2(rect.Min.x + header_title_inset, middle - title_size.y / 2),
                         theme::packed(sorted ? palette.text : palette.text_secondary),
                         title.data(), title.data() + title.size());
    }
    // For a title 40 wide, drawn from 4 to 44, the mark's centre lies 54 from the cell's left edge
    // and its box runs from 48 to 60.
    if (const auto mark = sort_mark(column, sort); mark && paint_icon != nullptr) {
        const float centre_x = rect.Min.x + title_size.x + header_mark_offset;
        const float half = header_mark_size / 2;
        paint_icon(*painter, ImVec2(centre_x - half, middle - half),
                   ImVec2(centre_x + half, middle + half), *mark, header_mark_size,
                   theme::packed(palette.text));
    }

    // The source attaches to the cell as the last item. The toolkit copies the payload byte, so
    // the address of a local variable is enough, and ImGuiCond_Once sets it only at the start of
    // the drag.
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceNoPreviewTooltip)) {
        ImGui::SetDragDropPayload(column_payload_type, &column_byte, 1, ImGuiCond_Once);
        ImGui::EndDragDropSource();
    }

    CellEvents events;
    events.activated = activated;
    // Without a valid mouse position pointer_x stays empty, which right_half reads as the left
    // half.
    if (ImGui::IsMousePosValid()) {
        events.pointer_x = ImGui::GetIO().MousePos.x;
    }
    // The cell being dragged is no target for itself, so it shows no drop line.
    if (payload.has_value() && *payload != column && ImGui::BeginDragDropTarget()) {
        // AcceptBeforeDelivery returns the payload while the pointer merely hovers, which is what
        // allows the line to be drawn during the drag. Only IsDelivery, true on release, may set
        // the event; otherwise the column would move as soon as it was dragged over a neighbour.
        const ImGuiPayload* accepted = ImGui::AcceptDragDropPayload(
            column_payload_type,
            ImGuiDragDropFlags_AcceptBeforeDelivery | ImGuiDragDropFlags_AcceptNoDrawDefaultRect);
        if (accepted != nullptr) {
            const float x =
                right_half(rect.Min.x, rect.Max.x, events.pointer_x) ? rect.Max.x : rect.Min.x;
            // The line straddles the cell's edge; the grown clip keeps its outer half visible.
            const ImVec2 grow(header_drop_clip_growth, header_drop_clip_growth);
            painter->PushClipRect(ImVec2(rect.Min.x - grow.x, rect.Min.y - grow.y),
                                  ImVec2(rect.Max.x + grow.x, rect.Max.y + grow.y), true);
            painter->AddLine(ImVec2(x, rect.Min.y), ImVec2(x, rect.Max.y),
                             theme::packed(palette.accent), header_drop_line_width);
            painter->PopClipRect();
            if (accepted->IsDelivery()) {
                events.released_over = true;
                events.payload = payload;
            }
        }
        ImGui::EndDragDropTarget();
    }

    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // No tooltip appears during a column drag, and otherwise only once the pointer has rested
        // on the cell for the delay.
        if (!payload.has_value() && g.HoveredIdTimer >= theme::tooltip_delay_seconds) {
            widgets::tooltip(
                std::string(
                    i18n::tr("Click to sort, drag to move the column. Drag its edge to resize it."))
                    .c_str());
        }
    }
    if (!disabled && ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
        ImGui::OpenPopup("header-menu");
    }
    // Called each frame and not just after the right click, because an open popup has to be
    // submitted again every frame to stay open.
    events.reset_chosen = reset_columns_item();

    report(slot, cell_action(column, rect.Min.x, rect.Max.x, events));
    ImGui::PopID();
}

}  // namespace folionix::ui::combine
