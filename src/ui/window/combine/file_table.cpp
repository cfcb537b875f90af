/*
 * Draws the files to combine as a Dear ImGui table and turns what the user does in it into
 * requests. file_table settles the column widths, opens the table, lays out the header cells and
 * hands over to file_table_rows, which reads the widths back and draws a file_row per entry. A
 * typed page range is written straight into the entry, with its undo snapshot kept in
 * CombineState; clicks, moves, sorting and unlocking go into the single frame.action slot, where a
 * later write replaces an earlier one. Header requests are held back until the table has ended,
 * because they may change the column order the rows are still using.
 */
#include "ui/window/combine/file_table.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cfloat>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "settings/settings_record.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/combine/combine_state.hpp"
#include "ui/combine/header_cell.hpp"
#include "ui/combine/list_layout.hpp"
#include "ui/home/home_rules.hpp"
#include "ui/menus/popup_rules.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::combine {

namespace {

// Literal colours rather than palette entries, so they do not change with the theme: red marks a
// range or file with a problem, amber a mere warning.
constexpr ImU32 kTableRed = IM_COL32(0xd7, 0x37, 0x3f, 0xff);
constexpr ImU32 kTableAmber = IM_COL32(0xe6, 0x86, 0x19, 0xff);
constexpr float kListHeaderHeight = 26;
// The table row, the selectable laid over it and the centring of its cells use this same height;
// they must agree or the cell contents drift off the middle.
constexpr float kListRowHeight = 32;

ImU32 role(theme::Color colour) { return theme::packed(colour); }

// The row being dragged by its grip, when there is one.
std::optional<std::uint64_t> carried_row() {
    // ImGui holds one payload at a time and gives null when nothing is dragged. The type and the
    // size are both checked before the bytes are read, so a dragged column or card is not taken
    // for a row.
    const ImGuiPayload* payload = ImGui::GetDragDropPayload();
    if (payload == nullptr || !payload->IsDataType(row_payload) ||
        payload->DataSize != sizeof(std::uint64_t))
        return std::nullopt;
    std::uint64_t row = 0;
    // Copied out byte by byte, since the payload is an untyped buffer that promises no alignment
    // for a 64-bit number.
    std::memcpy(&row, payload->Data, sizeof row);
    return row;
}

// Puts the next item `height` points high in the middle of the row.
void centre_in_row(float row_top, float height) {
    // Changes the vertical position and keeps the horizontal one. An item 16 high starts (32 - 16)
    // / 2 = 8 points below the row's top.
    ImGui::SetCursorScreenPos(
        ImVec2(ImGui::GetCursorScreenPos().x, row_top + (kListRowHeight - height) / 2));
}

// `spoken`: the text in reading order where `text` was turned for drawing.
void text_in_row(float row_top, const std::string& text, ImU32 colour, std::string_view spoken) {
    centre_in_row(row_top, ImGui::GetFontSize());
    // Placed by hand: not lowered to the baseline of a field earlier in the row.
    ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset = 0;
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    widgets::label(text, spoken);
    ImGui::PopStyleColor();
}

// For text that is drawn exactly as it is written, so the drawn and the spoken form are one
// string.
void text_in_row(float row_top, const std::string& text, ImU32 colour) {
    text_in_row(row_top, text, colour, text);
}

// The grip's six dots in its 12 x 18 pt box.
void paint_grip(ImDrawList& painter, ImVec2 corner, ImU32 ink) {
    // The middle of the box lies at (6, 9), which puts the dots at 3.5 and 8.5 across and at 4, 9
    // and 14 down.
    const ImVec2 centre(corner.x + 6, corner.y + 9);
    for (const float dx : {-2.5f, 2.5f}) {
        for (const float dy : {-5.0f, 0.0f, 5.0f})
            painter.AddCircleFilled(ImVec2(centre.x + dx, centre.y + dy), 1.4f, ink);
    }
}

// Six dots to drag the row by; while the row is dragged they follow the pointer instead. True
// while the pointer is over them.
bool drag_handle(std::size_t row, float row_top, bool card_carried) {
    const theme::Palette palette = theme::palette();
    // An 18-point grip in a 32-point row leaves 7 points above and below it.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x + 3, row_top + 7));
    // The dots are mere paint; this invisible button is the item that hovering, the recorded node
    // and the drag source refer to.
    ImGui::InvisibleButton("grip", ImVec2(12, 18));
    WidgetNode node;
    node.id = ImGui::GetItemID();
    node.role = "Button";
    node.label = std::string(i18n::tr("Drag to reorder"));
    widgets::record_last_item(std::move(node), false);
    const bool hovered = ImGui::IsItemHovered();
    // An empty optional equals no row, so this is false while nothing is being dragged.
    const bool dragged = carried_row() == row;
    const ImU32 ink = role(hovered || card_carried ? palette.text_secondary : palette.text_muted);
    if (!dragged)
        paint_grip(*ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ink);
    if (hovered && !dragged)
        widgets::tooltip(i18n::tr("Drag to reorder"));
    if (ImGui::BeginDragDropSource()) {
        // Widened to the 64-bit type whose size carried_row checks for. ImGui copies the bytes, so
        // a local variable is enough. The value is the row's index in the list, not the entry's
        // id.
        const std::uint64_t payload = row;
        ImGui::SetDragDropPayload(row_payload, &payload, sizeof payload);
        // The drag's own window lies above everything: the grip is drawn there, by the pointer.
        ImGui::Dummy(ImVec2(12, 18));
        paint_grip(*ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(),
                   role(palette.text_secondary));
        ImGui::EndDragDropSource();
    }
    return hovered;
}

void name_cell(const CombineEntry& entry, float row_top) {
    // The icon is 16 points wide and the name starts 22 points in, which leaves a gap of 6.
    const ImVec2 at(ImGui::GetCursorScreenPos().x, row_top + (kListRowHeight - 16) / 2);
    icons::paint_icon(*ImGui::GetWindowDrawList(), at, ImVec2(at.x + 16, at.y + 16), "file-text",
                      16, role(theme::palette().icon));
    ImGui::SetCursorScreenPos(ImVec2(at.x + 22, at.y));
    text_in_row(row_top, bidi::as_drawn(entry.name), role(theme::palette().text), entry.name);
}

// The page-range field and how many pages it takes. A field that takes the keyboard selects its
// row; its edits, from then until it lets go, are one undo step.
void pages_cell(CombineState& state, std::size_t row, CombineEntry& entry,
                const CachedSelection& selection, float row_top, WorkspaceFrame& frame) {
    const theme::Palette palette = theme::palette();
    // A selection holds either a summary of the pages or the text of what is wrong with the range;
    // the tooltip below reads that text when this is false.
    const bool valid = std::holds_alternative<SelectionSummary>(selection);
    centre_in_row(row_top, ImGui::GetFrameHeight());
    ImGui::SetNextItemWidth(88);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4);
    // Made from the entry's id and not its row, so a field keeps its identity, and with it the
    // keyboard focus, when rows change places.
    const std::string label = "##pages" + std::to_string(entry.id);
    const std::string hint(i18n::tr("All pages"));
    // The field edits a copy. entry.pages keeps its old value until the undo snapshot has been
    // dealt with further down.
    std::string text = entry.pages;
    bool changed = false;
    // An entry with a problem still shows its field, but in a disabled group.
    widgets::enabled_group(!entry.problem, [&] {
        changed = widgets::input_text(label.c_str(), text, 0, hint.c_str());
    });
    ImGui::PopStyleVar();
    // These bounds and the checks down to IsItemDeactivated ask about ImGui's last item, so no
    // other item may be placed in this window between the field and the last of them.
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // The field being typed into is outlined in the accent colour; a range that is not valid
    // keeps its red frame over it, so the mistake shows while it is typed.
    const auto focus_outline = [&] {
        if (ImGui::IsItemActive()) painter.AddRect(min, max, role(palette.accent), 4, 0, 1.5f);
    };
    if (!valid) focus_outline();
    painter.AddRect(min, max, valid ? role(palette.border) : kTableRed, 4, 0, valid ? 1.0f : 1.5f);
    // For a valid range the accent goes on last, over the thin neutral border.
    if (valid) focus_outline();
    if (ImGui::IsItemHovered() && !ImGui::IsItemActive()) {
        const std::string tip =
            valid ? i18n::fill_placeholders(i18n::tr("Pages of {name} to combine, e.g. 1-3, 6"),
                                            {{"name", entry.name}})
                  : std::get<std::string>(selection);
        widgets::tooltip(tip);
    }
    // The snapshot is taken as the field gains the keyboard, before any typing, and merely kept
    // aside, so entering and leaving a field without a change adds no undo step. The row is
    // selected as by a plain click, without Shift or Ctrl.
    if (ImGui::IsItemActivated()) {
        state.pending_undo = state.snapshot();
        frame.action = action::RowClicked{row, false, false};
    }
    if (changed) {
        // The first change hands the kept snapshot to the undo list and empties the slot; later
        // changes find it empty. Typing 1-3 one key at a time changes the text three times but
        // pushes one step.
        if (state.pending_undo) {
            state.push_undo_snapshot(std::move(*state.pending_undo));
            state.pending_undo.reset();
        }
        // Must come after the push above: the text is replaced once the state before it is already
        // on the undo list.
        entry.pages = std::move(text);
        ++state.revision;
    }
    // Drops a snapshot that no edit used, so it cannot be pushed by a later edit in another field.
    if (ImGui::IsItemDeactivated())
        state.pending_undo.reset();
    ImGui::SameLine(0, 8);
    // Asks for the selection again, because the edit above may have changed entry.pages after the
    // caller took its copy.
    text_in_row(row_top, taken_pages_label(entry, page_range::cached_selection(entry)),
                valid ? role(palette.text_muted) : kTableRed);
}

void modified_cell(const CombineEntry& entry, float row_top) {
    const theme::Palette palette = theme::palette();
    // A file without a known time gets a dash and no tooltip.
    if (!entry.modified) {
        text_in_row(row_top, "\u2014", role(palette.text_muted));
        return;
    }
    using std::chrono::nanoseconds;
    // Both times are brought to nanoseconds, as the label compares the two counts.
    const auto time =
        std::chrono::duration_cast<nanoseconds>(entry.modified->time_since_epoch()).count();
    const auto now = std::chrono::duration_cast<nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    text_in_row(row_top, home::relative_time_label(time, now), role(palette.text_secondary));
    // The cell shows how long ago it was; the tooltip gives the time itself in UTC.
    if (ImGui::IsItemHovered())
        widgets::tooltip(home::utc_minute_label(time).c_str());
}

void warnings_cell(const CombineEntry& entry, std::size_t row, const RowNotes& notes,
                   float row_top, WorkspaceFrame& frame) {
    // Without a note the cell stays empty, and that includes the Unlock button further down.
    if (notes.problems.empty() && notes.warnings.empty())
        return;
    const theme::Palette palette = theme::palette();
    // One problem outranks any number of warnings: it decides the icon, the colour and which note
    // is shown first.
    const bool problem = !notes.problems.empty();
    const ImVec2 at(ImGui::GetCursorScreenPos().x, row_top + (kListRowHeight - 15) / 2);
    icons::paint_icon(*ImGui::GetWindowDrawList(), at, ImVec2(at.x + 15, at.y + 15),
                      problem ? "circle-x" : "triangle-alert", 15, problem ? kTableRed : kTableAmber);
    // Past the 15-point icon and a gap of 6.
    ImGui::SetCursorScreenPos(ImVec2(at.x + 21, at.y));
    if (entry.lock != LockState::Open) {
        centre_in_row(row_top, ImGui::GetFrameHeight());
        ImGui::PushStyleColor(ImGuiCol_Text, role(palette.accent_text));
        // With no background the button reads as a link. Both colours pushed here are taken off
        // together after the button.
        ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(0, 0, 0, 0));
        const bool clicked = widgets::button(i18n::tr("Unlock…").data());
        ImGui::PopStyleColor(2);
        if (ImGui::IsItemHovered())
            widgets::tooltip(
                std::string(i18n::tr(entry.lock == LockState::NeedsPermissionsPassword
                                         ? "Enter the permissions password to allow combining"
                                         : "Enter the password that opens it"))
                    .c_str());
        // The request carries a place as well as the row: the button's left edge and a point 6
        // below its bottom.
        if (clicked)
            frame.action = action::Unlock{row, ImGui::GetItemRectMin().x,
                                              ImGui::GetItemRectMax().y + 6};
        ImGui::SameLine(0, 6);
    }
    // There is room for a single note here, the first problem or else the first warning; hovering
    // over it lists the rest.
    text_in_row(row_top, problem ? notes.problems.front() : notes.warnings.front(),
                problem ? kTableRed : role(palette.text));
    if (ImGui::IsItemHovered()) {
        std::string all;
        // Problems come before warnings, one to a line. The line break goes in before a note and
        // not after it, so the text neither starts nor ends with an empty line.
        for (const auto* list : {&notes.problems, &notes.warnings}) {
            for (const std::string& line : *list) {
                if (!all.empty())
                    all += '\n';
                all += line;
            }
        }
        widgets::tooltip(all);
    }
}

// A locked row's own menu: unlocking it.
void unlock_menu_item(const CombineEntry& entry, std::size_t row, const ImRect& rect,
                 WorkspaceFrame& frame) {
    // A row that is not locked has no menu of its own.
    if (entry.lock == LockState::Open)
        return;
    // Opens on a right click on ImGui's last item, so the caller has to call this directly after
    // the row's selectable. The popup's name is the same in each row; the row's PushID tells them
    // apart.
    if (ImGui::BeginPopupContextItem("row-menu")) {
        // Remembered before the entry is placed: the icon goes into the 22 points of indent to its
        // left, but is painted afterwards, when the entry's height is known.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::Indent(22);
        if (widgets::menu_item(i18n::tr("Unlock…").data())) {
            // Anchored at the row's lower left corner, since the menu itself closes.
            frame.action = action::Unlock{row, rect.Min.x, rect.Max.y};
            ImGui::CloseCurrentPopup();
        }
        ImGui::Unindent(22);
        const float line = ImGui::GetItemRectSize().y;
        icons::paint_icon(*ImGui::GetWindowDrawList(), ImVec2(at.x, at.y + (line - 15) / 2),
                          ImVec2(at.x + 15, at.y + (line + 15) / 2), "lock-open", 15,
                          ImGui::GetColorU32(ImGuiCol_Text));
        ImGui::EndPopup();
    }
}

// Where a row carried by its grip would land, and the move when it is let go over this row.
void row_drop(std::size_t row, const ImRect& rect, WorkspaceFrame& frame) {
    const std::optional<std::uint64_t> carried = carried_row();
    const ImGuiIO& io = ImGui::GetIO();
    // The lower edge belongs to the next row, so a pointer right on a border never counts for two
    // rows. Only the height is tested: the pointer may be anywhere sideways.
    if (!carried || *carried == row || !ImGui::IsMousePosValid() ||
        io.MousePos.y < rect.Min.y || io.MousePos.y >= rect.Max.y)
        return;
    // The line shows the side on which the row would land. Row 1 carried down over row 4 gives a
    // line under row 4; row 4 carried up over row 1 gives one above row 1.
    const float y = *carried < row ? rect.Max.y - 1 : rect.Min.y + 1;
    ImGui::GetForegroundDrawList()->AddLine(ImVec2(rect.Min.x, y), ImVec2(rect.Max.x, y),
                                            role(theme::palette().accent), 2);
    // The drop is read from the mouse button itself, with no ImGui drop target; the payload is
    // still there in the frame of the release.
    if (io.MouseReleased[0])
        frame.action = action::MoveRow{*carried, row};
}

// The column's title following the pointer while its header is dragged.
void dragged_column_label() {
    const ImGuiPayload* payload = ImGui::GetDragDropPayload();
    // A column payload is a single byte. Any other size or type, or a pointer with no position,
    // draws nothing.
    if (payload == nullptr || !payload->IsDataType(column_payload_type) || payload->DataSize != 1 ||
        !ImGui::IsMousePosValid())
        return;
    // The byte is the column's own number and not its place in the current order.
    const auto column = static_cast<Column>(*static_cast<const std::uint8_t*>(payload->Data));
    const std::string title(column_title(column));
    ImFont* font = theme::font(theme::FontFamily::Medium, 12.5f);
    const ImVec2 size = font->CalcTextSizeA(12.5f, FLT_MAX, 0, title.c_str());
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    const ImVec2 min(pointer.x + 10, pointer.y + 8);
    // The 16 and 8 added to the text's size are its margins, 8 points at each side and 4 above and
    // below, matching the offset the text is drawn with.
    const ImVec2 max(min.x + size.x + 16, min.y + size.y + 8);
    const theme::Palette palette = theme::palette();
    ImDrawList& painter = *ImGui::GetForegroundDrawList();
    painter.AddRectFilled(min, max, role(palette.popup_bg), 4);
    painter.AddRect(min, max, role(palette.accent), 4, 0, 1);
    painter.AddText(font, 12.5f, ImVec2(min.x + 8, min.y + 4), role(palette.text), title.c_str());
}

// Applies what the header asked for: a new column order, a sort, or the columns as they began.
void apply_header(CombineState& state, settings::CombineColumns& layout, const HeaderAction& asked,
                  WorkspaceFrame& frame) {
    if (const auto* move = std::get_if<MoveRequest>(&asked)) {
        // The list and the settings each have their own Column type, converted by number. Both
        // must keep the same numbering, or a move would shift the wrong column.
        layout.order = moved_column(layout.order, static_cast<settings::Column>(move->dragged),
                                    static_cast<settings::Column>(move->target), move->after);
        // ImGui remembers widths by a column's place in the table. A new generation gives the
        // table a new id, so its columns are set up afresh in the new order.
        ++state.table_generation;
    } else if (const auto* sort = std::get_if<SortRequest>(&asked)) {
        // Passes on just the column; what the sort does with the present direction is decided
        // where the action is carried out.
        frame.action = action::SortBy{static_cast<std::uint8_t>(sort->column)};
    } else {
        layout.widths.reset();
        layout.order = settings::CombineColumns::kDefaultOrder;
        // With no stored widths, a remembered width of zero differs from the real room by more
        // than a point, so the next frame lays out the defaults under a new generation.
        state.table_width = 0;
    }
}

// What the view worked out for a row before the list is drawn.
struct RowFacts {
    bool duplicate = false;
    const FieldCollisions& collisions;
    bool carried = false;  // a row is being dragged by its grip
};

// One row: the grip, the cells in the columns' order, the row's click, menu and drop line.
void file_row(CombineState& state, std::size_t row, const settings::CombineColumns& layout,
              const RowFacts& facts, WorkspaceFrame& frame) {
    const theme::Palette palette = theme::palette();
    CombineEntry& entry = state.files[row];
    // One copy serves both the page field and the notes, so the two agree within a frame whichever
    // column comes first, even if the field is edited in between.
    const CachedSelection selection = page_range::cached_selection(entry);
    ImGui::TableNextRow(0, kListRowHeight);
    // Names such as "grip" and "row-menu" are repeated in each row; the entry's id keeps them
    // apart and stays with the file when it moves.
    ImGui::PushID(static_cast<int>(entry.id));
    ImGui::TableSetColumnIndex(0);
    const float row_top = ImGui::GetCursorScreenPos().y;
    const bool selected = state.selection.contains(entry.id);
    // The row itself: selected or hovered across every column, clicked anywhere free.
    const std::string row_id = "##row" + std::to_string(entry.id);
    // Comes before the cells and allows overlap, so that the grip, the page field and the Unlock
    // button placed on top of it later can still take the pointer.
    if (widgets::selectable(row_id.c_str(), selected,
                            ImGuiSelectableFlags_SpanAllColumns |
                                ImGuiSelectableFlags_AllowItemOverlap,
                            ImVec2(0, kListRowHeight))) {
        const ImGuiIO& io = ImGui::GetIO();
        frame.action = action::RowClicked{row, io.KeyShift, io.KeyCtrl};
    }
    if (ImGui::IsItemFocused())
        frame.row_focused = true;
    // Read while the selectable is still the last item; the menu and the drop line both need the
    // bounds of the whole row.
    const ImRect rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    unlock_menu_item(entry, row, rect, frame);
    // The selectable moved the cursor on, so it is set back to the row's corner for the grip.
    ImGui::SetCursorScreenPos(ImVec2(rect.Min.x, row_top));
    if (drag_handle(row, row_top, ImGui::GetDragDropPayload() != nullptr &&
                                    ImGui::GetDragDropPayload()->IsDataType(card_payload)))
        frame.over_grip = true;
    for (std::size_t i = 0; i < layout.order.size(); ++i) {
        // Column 0 of the table is the grip, so the ordered columns start at 1.
        ImGui::TableSetColumnIndex(static_cast<int>(i + 1));
        switch (layout.order[i]) {
        case settings::Column::Name: name_cell(entry, row_top); break;
        case settings::Column::Pages:
            pages_cell(state, row, entry, selection, row_top, frame);
            break;
        case settings::Column::Size:
            text_in_row(row_top, menus::attachment_size_text(entry.size()),
                        role(palette.text_secondary));
            break;
        case settings::Column::Modified: modified_cell(entry, row_top); break;
        case settings::Column::Warnings:
            warnings_cell(entry, row,
                          row_notes(entry, selection, facts.duplicate,
                                    collision_warning(facts.collisions)),
                          row_top, frame);
            break;
        }
    }
    // Skips the drop test for each row while nothing is being carried.
    if (facts.carried)
        row_drop(row, rect, frame);
    ImGui::PopID();
}

}  // namespace

// The table's body: the column widths as the user left them, then every row of the list in
// combine order. Widths are kept at least at a column's least and saved once any moved by
// more than half a point, never while the table first measures itself.
void file_table_rows(CombineState& state, settings::CombineColumns& layout,
                     const ColumnWidths& started, const std::vector<bool>& duplicates,
                     const std::vector<FieldCollisions>& collisions, WorkspaceFrame& frame) {
    ImGuiTable* table = ImGui::GetCurrentTable();
    // In a new table's first frame its columns are not measured yet, and saving those widths would
    // overwrite the user's.
    if (!table->IsInitializing) {
        ColumnWidths reported = started;
        for (std::size_t i = 0; i < layout.order.size(); ++i) {
            // Two kinds of number meet here: i is the place in the table, index the column's own
            // number. With Pages moved to the front, its width is read from table column 1 but
            // stored under Pages.
            const auto index = static_cast<std::size_t>(layout.order[i]);
            float width = table->Columns[static_cast<int>(i + 1)].WidthRequest;
            // A column dragged too narrow is set back in the table as well as in the stored value,
            // so the two do not part.
            if (width < least_column_widths[index]) {
                width = least_column_widths[index];
                ImGui::TableSetColumnWidth(static_cast<int>(i + 1), width);
            }
            reported[index] = width;
        }
        if (widths_moved(started, reported))
            layout.widths = reported;
    }
    // Looked up once, before any row is drawn, so that all rows get the same answer.
    const bool carried = carried_row().has_value();
    // Both lists are indexed without a check and need an element for each file. The facts refer to
    // the collisions without copying them, which holds for the length of the call.
    for (std::size_t row = 0; row < state.files.size(); ++row)
        file_row(state, row, layout, RowFacts{duplicates[row], collisions[row], carried}, frame);
}

void file_table(CombineState& state, settings::CombineColumns& layout, WorkspaceFrame& frame,
                const std::vector<bool>& duplicates, const std::vector<FieldCollisions>& collisions,
                float height) {
    const theme::Palette palette = theme::palette();
    // Without widths of the user's own, the defaults follow the room, laid out again when it
    // changed by more than a point.
    if (!layout.widths) {
        const float room = default_layout_width(ImGui::GetContentRegionAvail().x,
                                                ImGui::GetStyle().ItemSpacing.x);
        // Small changes are let pass: from 800 to 800.6 keeps the present layout, to 802 starts a
        // new one. The defaults below are worked out from the remembered width, so they do not
        // jitter either.
        if (std::fabs(room - state.table_width) > 1) {
            state.table_width = room;
            ++state.table_generation;
        }
    }
    const ColumnWidths started =
        layout.widths ? *layout.widths : default_column_widths(state.table_width);

    constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_Resizable | ImGuiTableFlags_RowBg |
                                       ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_ScrollX |
                                       ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingFixedFit |
                                       ImGuiTableFlags_NoSavedSettings;
    // The generation is part of the table's id, and ImGui keeps widths per id: raising it is how
    // the code makes the table forget them.
    ImGui::PushID(static_cast<int>(state.table_generation));
    // Six columns are the grip and the five from the layout. When the table is not drawn, the id
    // must still be taken off, but EndTable must not be called.
    if (!ImGui::BeginTable("combine-files", 6, kFlags, ImVec2(0, height))) {
        ImGui::PopID();
        return;
    }
    // Keeps the header row in view while the files scroll under it.
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("##grip", ImGuiTableColumnFlags_WidthFixed | ImGuiTableColumnFlags_NoResize,
                            grip_column_width);
    for (const settings::Column column : layout.order) {
        const auto index = static_cast<std::size_t>(column);
        // Named by the column's own number, so the name goes with the column and not with its
        // place.
        const std::string id = "##column" + std::to_string(index);
        ImGui::TableSetupColumn(id.c_str(), ImGuiTableColumnFlags_WidthFixed, started[index]);
    }

    // The header: a cell per column that sorts, moves and resets the columns.
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers, kListHeaderHeight);
    std::optional<SortState> sort;
    // A sort_order of 2 means that no column is marked as sorted; for other values the flag passed
    // on tells 1 from the rest.
    if (state.sort_order != 2)
        sort = SortState{static_cast<Column>(state.sort_column), state.sort_order == 1};
    std::optional<HeaderAction> asked;
    for (std::size_t i = 0; i < layout.order.size(); ++i) {
        ImGui::TableSetColumnIndex(static_cast<int>(i + 1));
        const auto column = static_cast<Column>(layout.order[i]);
        ImGui::PushID(static_cast<int>(column));
        // Each header cell is a child window of the same name, kept apart by the column number
        // pushed before it.
        widgets::begin_child("header", ImVec2(0, kListHeaderHeight), false,
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
        header_cell(palette, column, sort, asked, &icons::paint_icon);
        widgets::end_child();
        ImGui::PopID();
    }
    // Called once after the cells, since the label follows the pointer and belongs to no single
    // column.
    dragged_column_label();

    file_table_rows(state, layout, started, duplicates, collisions, frame);
    ImGui::EndTable();
    ImGui::PopID();
    // Applied after the table has ended, so the order stays the same from setup to last row.
    // Coming after the rows also means that a reset clears widths they saved in this same frame.
    if (asked)
        apply_header(state, layout, *asked, frame);
}

}  // namespace folionix::ui::combine
