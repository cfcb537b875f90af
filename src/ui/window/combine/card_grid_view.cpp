/*
 * Lays out the combine workspace's files and expanded pages as a scrolling grid of cards, and
 * turns clicks and drops into one action in the frame. Each frame the files are flattened into a
 * card list, the rows in or next to the view are drawn, and their rectangles are kept to place a
 * carried card. Results go out through the workspace frame, while focus, column count and card
 * order are stored in the shared state. Drop feedback must follow the drawing because it measures
 * against those rectangles.
 */
#include "ui/window/combine/card_grid_view.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "ui/canvas/tools/page_grid_drop.hpp"
#include "ui/combine/combine_state.hpp"
#include "ui/combine/grid_drop.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/combine/page_card.hpp"

namespace folionix::ui::combine {

namespace {

constexpr float kTopSpace = 12;
constexpr float kSideRoom = 16;
constexpr float kEdgeScroll = 40;

// One card of the grid: a whole file, or one taken page of an expanded file.
struct GridCard {
    CardPlace place;
    // Counted from zero within the source file; it can differ from the place's position, which
    // counts only the taken pages. A file card leaves it at 0.
    std::uint64_t page = 0;
    std::uint64_t output_position = 0;  // pages of the combined file before this card
};

// `places` runs parallel to `cards`, index for index, while `first_of_entry` has one card index
// per file.
struct Cards {
    std::vector<GridCard> cards;
    std::vector<CardPlace> places;
    std::vector<std::size_t> first_of_entry;
    std::uint64_t total_pages = 0;
};

// Walks the files in order with a running page count. A folded file taking 3 pages, then an
// expanded one taking 2, then another folded one give cards at output positions 0, 3, 4 and 5, and
// `first_of_entry` is 0, 1, 3.
Cards grid_cards(CombineState& state) {
    Cards out;
    out.first_of_entry.assign(state.files.size(), 0);
    std::uint64_t output = 0;
    for (std::size_t i = 0; i < state.files.size(); ++i) {
        CombineEntry& entry = state.files[i];
        out.first_of_entry[i] = out.cards.size();
        // An expanded file whose pages can't be had falls back to a single file card.
        const auto pages = state.expanded.contains(entry.id)
                               ? card_pages(state.card_pages_cache, entry)
                               : std::nullopt;
        if (pages) {
            const std::uint64_t total = pages->pages->size();
            for (std::uint64_t position = 0; position < total; ++position)
                out.cards.push_back(
                    {{i, true, position, total}, (*pages->pages)[position], output++});
            continue;
        }
        out.cards.push_back({{i, false, 0, 0}, 0, output});
        const CachedSelection selection = page_range::cached_selection(entry);
        const auto* summary = std::get_if<SelectionSummary>(&selection);
        // A file that is locked, has a problem or has no usable selection counts as one page, so
        // it still takes a place in the numbering.
        const bool counts = entry.lock == LockState::Open && !entry.problem &&
                            summary != nullptr && summary->count > 0;
        output += counts ? summary->count : 1;
    }
    out.total_pages = output;
    for (const GridCard& card : out.cards)
        out.places.push_back(card.place);
    return out;
}

// The toolkit's draw lists blend with straight alpha, so a premultiplied colour has to be
// converted before it is packed.
ImU32 straight(theme::Color premultiplied) {
    return theme::packed(frame::straight(premultiplied));
}

// The dragged card's payload, when a card of this grid is being dragged.
std::optional<CardDrag> carried_card() {
    const ImGuiPayload* payload = ImGui::GetDragDropPayload();
    // Type and size are both checked before the copy, so a drag from elsewhere in the window reads
    // as no card.
    if (payload == nullptr || !payload->IsDataType(card_payload) ||
        payload->DataSize != sizeof(CardDrag))
        return std::nullopt;
    // The toolkit keeps the payload as plain bytes, so CardDrag must stay trivially copyable: a
    // member such as a string would break this copy.
    CardDrag card;
    std::memcpy(&card, payload->Data, sizeof card);
    return card;
}

// The drag source attaches to the item submitted last, so this has to run right after the card's
// widget. The payload is stored once, when the drag begins; the revision it carries stays that of
// the start, even if the state's revision changes during the drag.
void start_card_drag(const CardDrag& payload, const std::string& label) {
    if (ImGui::BeginDragDropSource()) {
        ImGui::SetDragDropPayload(card_payload, &payload, sizeof payload, ImGuiCond_Once);
        widgets::label(label);
        ImGui::EndDragDropSource();
    }
}

struct DrawnCell {
    // Index into the full card list, not into the drawn cells, which may begin several rows down.
    std::size_t card;
    ImRect rect;
};

// Near the top or bottom edge a carried card scrolls the grid; true while it does.
bool scroll_near_edges(const ImRect& visible) {
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    if (!ImGui::IsMousePosValid() || !visible.Contains(pointer))
        return false;
    // With the view from 100 to 700, a pointer at 130 scrolls up, one at 670 scrolls down and one
    // at 400 does nothing. Each call moves at most 12, clamped to the scroll range.
    if (pointer.y < visible.Min.y + kEdgeScroll)
        ImGui::SetScrollY(std::max(ImGui::GetScrollY() - 12, 0.0f));
    else if (pointer.y > visible.Max.y - kEdgeScroll)
        ImGui::SetScrollY(std::min(ImGui::GetScrollY() + 12, ImGui::GetScrollMaxY()));
    else
        return false;
    return true;
}

// The drawn cell nearest the pointer (0 inside; the first of equal ones), as the insertion index
// measures it.
const DrawnCell* nearest_cell(const std::vector<DrawnCell>& cells, ImVec2 pointer) {
    const DrawnCell* nearest = nullptr;
    float best = 0;
    for (const DrawnCell& cell : cells) {
        // Each axis is 0 while the pointer lies between the cell's edges. A pointer 3 to the left
        // and 4 below gives 25; squared distances are enough for comparing.
        const float dx = std::max({cell.rect.Min.x - pointer.x, 0.0f, pointer.x - cell.rect.Max.x});
        const float dy = std::max({cell.rect.Min.y - pointer.y, 0.0f, pointer.y - cell.rect.Max.y});
        const float distance = dx * dx + dy * dy;
        if (nearest == nullptr || distance < best) {
            nearest = &cell;
            best = distance;
        }
    }
    return nearest;
}

void drop_line(float x, const ImRect& cell) {
    ImGui::GetWindowDrawList()->AddLine(ImVec2(x, cell.Min.y + 10), ImVec2(x, cell.Max.y - 30),
                                        theme::packed(theme::palette().accent), 3);
}

// Where a carried card would land, the line and count that say so, and the drop on release.
void drop_feedback(const CombineState& state, const Cards& cards,
                   const std::vector<DrawnCell>& cells, const ImRect& visible,
                   const CardDrag& carried, WorkspaceFrame& frame) {
    const ImGuiIO& io = ImGui::GetIO();
    if (!ImGui::IsMousePosValid() || cells.empty())
        return;
    std::vector<canvas::GridCell> grid;
    for (const DrawnCell& cell : cells)
        grid.push_back({cell.card, {{cell.rect.Min.x, cell.rect.Min.y}, {cell.rect.Max.x, cell.rect.Max.y}}});
    // The cells carry their index in the full list, so the insertion point refers to that list
    // too, and may equal its size for a drop at the end.
    const std::optional<std::uint64_t> insertion =
        canvas::grid_insert_index(grid, {io.MousePos.x, io.MousePos.y});
    if (!insertion)
        return;
    // Null for a card outside the drawn rows, so no line is placed at a cell without a rectangle
    // this frame.
    const auto drawn = [&](std::size_t card) -> const DrawnCell* {
        for (const DrawnCell& cell : cells) {
            if (cell.card == card)
                return &cell;
        }
        return nullptr;
    };
    std::string label;
    if (carried.page_card) {
        // The line stands at the nearest card, on the side the pointer is: at the end of its
        // row when the pointer is over a row's last card, not at the start of the next row.
        if (const DrawnCell* cell = nearest_cell(cells, io.MousePos))
            drop_line(io.MousePos.x < cell->rect.GetCenter().x ? cell->rect.Min.x + 2
                                                              : cell->rect.Max.x - 2,
                      cell->rect);
        const bool selected = state.selected_pages.contains({carried.id, carried.position});
        label = dragged_pages_label(selected, state.selected_pages.size());
        if (io.MouseReleased[0] && visible.Contains(io.MousePos)) {
            // Translates a card index into a page position of the combined file: before a card
            // whose output position is 3, the pages land at 3, and past the last card they land at
            // the total.
            const std::uint64_t output = *insertion < cards.cards.size()
                                             ? cards.cards[*insertion].output_position
                                             : cards.total_pages;
            frame.action = action::DropPages{carried.revision, output, carried.id, carried.position};
        }
    } else {
        const std::size_t entries = state.files.size();
        // Files are dropped only between files, so the card index is reduced to an entry index; a
        // value equal to the number of files means the end.
        const std::size_t target = file_drop_target(cards.places, *insertion, entries);
        // The boundary before entry `target`: the end of the card before it or the start of its
        // first card, whichever line lies nearer the pointer.
        const std::size_t first =
            target < entries ? cards.first_of_entry[target] : cards.cards.size();
        const DrawnCell* before = first > 0 ? drawn(first - 1) : nullptr;
        const DrawnCell* at = target < entries ? drawn(first) : nullptr;
        const auto distance = [&](float x, const ImRect& rect) {
            // The middle of the line as drop_line draws it, so the insets of 10 and 30 must be
            // changed in both places. A cell from 0 to 262 has its line from 10 to 232 and its
            // middle at 121.
            const float mid = (rect.Min.y + 10 + rect.Max.y - 30) / 2;
            return std::hypot(io.MousePos.x - x, io.MousePos.y - mid);
        };
        std::optional<std::pair<float, ImRect>> line;
        if (before != nullptr)
            line = {before->rect.Max.x - 2, before->rect};
        // The second candidate wins only when strictly nearer; on a tie the line stays at the end
        // of the preceding card.
        if (at != nullptr &&
            (!line || distance(at->rect.Min.x + 2, at->rect) < distance(line->first, line->second)))
            line = {at->rect.Min.x + 2, at->rect};
        if (line)
            drop_line(line->first, line->second);
        label = dragged_files_label(state.selection.contains(carried.id), state.selection.size());
        if (io.MouseReleased[0] && visible.Contains(io.MousePos))
            frame.action = action::DropFiles{carried.id, carried.revision, target};
    }
    // The foreground list draws above the windows and is not clipped to the grid, so the label
    // stays readable at the grid's edge.
    ImFont* font = theme::font(theme::FontFamily::Medium, 12);
    ImGui::GetForegroundDrawList()->AddText(font, 12,
                                            ImVec2(io.MousePos.x + 14, io.MousePos.y + 14),
                                            theme::packed(theme::palette().accent_text),
                                            label.c_str());
}

}  // namespace

// Clamping alone would let a NaN through, so a value that is not finite becomes 1 first; 0.3 gives
// 0.6 and 3 gives 2.
float grid_zoom(float zoom) {
    return std::isfinite(zoom) ? std::clamp(zoom, 0.6f, 2.0f) : 1.0f;
}

// `duplicates` and `collisions` are indexed by file and need an element for each one in
// `state.files`. The frame should arrive with `first_visible` and `pointer_card` unset, since only
// the first matching card fills them.
void card_grid_view(CombineState& state, float zoom, const std::function<void()>& wake,
                    WorkspaceFrame& frame, const std::vector<bool>& duplicates,
                    const std::vector<FieldCollisions>& collisions, float height) {
    const ImGuiIO& io = ImGui::GetIO();
    // Must come before the child begins, because it applies to the next window; the negative x
    // leaves horizontal scrolling alone. Clearing the request keeps it from pinning the grid in
    // later frames.
    if (state.grid_scroll) {
        ImGui::SetNextWindowScroll(ImVec2(-1, *state.grid_scroll));
        state.grid_scroll.reset();
    }
    // With Ctrl the wheel sizes the cards instead of scrolling them; a notch is 10 %.
    widgets::begin_child("##combine-grid", ImVec2(0, height), false,
                         io.KeyCtrl ? ImGuiWindowFlags_NoScrollWithMouse : 0);
    if (io.KeyCtrl && io.MouseWheel != 0 &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem))
        frame.zoom_request = zoom * std::pow(1.1f, io.MouseWheel);
    const ImRect visible(ImGui::GetWindowPos(),
                         ImVec2(ImGui::GetWindowPos().x + ImGui::GetWindowWidth(),
                                ImGui::GetWindowPos().y + ImGui::GetWindowHeight()));
    const std::optional<CardDrag> carried = carried_card();
    // Scrolling goes on while the pointer rests near the edge.
    if (carried && scroll_near_edges(visible) && wake)
        wake();

    const float z = grid_zoom(zoom);
    const ImVec2 box(132 * z, 172 * z);
    // Only the box follows the zoom; the room around it is fixed. At zoom 1 the box is 132 by 172
    // and the cell 184 by 262.
    const ImVec2 cell(box.x + 52, box.y + 90);
    // The toolkit adds its item spacing after the dummy, so that is taken off to leave the
    // intended top space.
    ImGui::Dummy(ImVec2(0, kTopSpace - ImGui::GetStyle().ItemSpacing.y));
    const float width = ImGui::GetContentRegionAvail().x;
    // A width of 800 at zoom 1 gives 784 / 184, so 4 columns. The minimum of 1 also keeps the
    // divisions by `columns` below valid in a very narrow window.
    const auto columns =
        static_cast<std::size_t>(std::max(1.0f, std::floor((width - kSideRoom) / cell.x)));
    state.grid_columns = columns;
    frame.grid_width = width;
    frame.grid_height = ImGui::GetWindowHeight();
    const Cards cards = grid_cards(state);
    frame.grid_cards = cards.cards.size();
    const bool grid_hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    state.card_entries.clear();
    for (const GridCard& card : cards.cards)
        state.card_entries.push_back(card.place.entry);
    std::optional<FocusedCard> focused;
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const float margin = std::max((width - static_cast<float>(columns) * cell.x) / 2, 0.0f);
    const ImVec2 origin(top_left.x + margin, top_left.y);
    // Rounds up so that a partly filled row counts: 9 cards in 4 columns take 3 rows.
    const std::size_t rows = (cards.cards.size() + columns - 1) / columns;
    // Starts one row above the first one in view: 600 scrolled past at a cell height of 262 is row
    // 2, so drawing starts at row 1. The end likewise gets a spare row, capped at the number of
    // rows.
    const std::size_t first_row = static_cast<std::size_t>(
        std::max(std::floor(std::max(visible.Min.y - origin.y, 0.0f) / cell.y) - 1, 0.0f));
    // A card the keys reached or a file just folded is brought into view, scrolling as little
    // as shows its cell; the request lasts one frame.
    if (const std::optional<std::uint64_t> wanted = std::exchange(state.scroll_to, std::nullopt)) {
        if (const auto entry = state.position_of(*wanted); entry && !cards.cards.empty()) {
            // For an expanded file this is its first page card. With 4 columns, card 6 sits in
            // column 2 of row 1, both counted from zero.
            const std::size_t k = cards.first_of_entry[*entry];
            const ImVec2 min(origin.x + static_cast<float>(k % columns) * cell.x,
                             origin.y + static_cast<float>(k / columns) * cell.y);
            ImGui::ScrollToRect(ImGui::GetCurrentWindow(),
                                ImRect(min, ImVec2(min.x + cell.x, min.y + cell.y)),
                                ImGuiScrollFlags_KeepVisibleEdgeY);
            if (wake)
                wake();  // the toolkit scrolls in the next frame
        }
    }
    const std::size_t end_row = std::min(
        static_cast<std::size_t>(std::ceil(std::max(visible.Max.y - origin.y, 0.0f) / cell.y)) + 1,
        rows);
    const theme::Palette palette = theme::palette();
    const float pixels_per_point = io.DisplayFramebufferScale.x;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImU32 group_fill = straight(frame::scaled(palette.accent_soft, 0.45f));
    std::vector<DrawnCell> drawn;
    for (std::size_t row = first_row; row < end_row; ++row) {
        const std::size_t begin = row * columns;
        const std::size_t end = std::min(begin + columns, cards.cards.size());
        const auto cell_min = [&](std::size_t k) {
            return ImVec2(origin.x + static_cast<float>(k % columns) * cell.x,
                          origin.y + static_cast<float>(k / columns) * cell.y);
        };
        // The pages of one expanded file share a tinted background on each row they take.
        for (const auto& [a, b] : page_card_runs(cards.places, begin, end)) {
            // Both ends of a run are included, so the fill reaches from the left of the first card
            // to the right of the last. It is painted before the row's cards, which then lie on
            // top.
            const ImVec2 from = cell_min(a), to = cell_min(b);
            painter.AddRectFilled(ImVec2(from.x + 2, from.y + 4),
                                  ImVec2(to.x + cell.x - 2, to.y + cell.y - 4), group_fill, 10);
        }
        for (std::size_t k = begin; k < end; ++k) {
            const GridCard& card = cards.cards[k];
            CombineEntry& entry = state.files[card.place.entry];
            const ImVec2 min = cell_min(k);
            const ImVec2 max(min.x + cell.x, min.y + cell.y);
            drawn.push_back({k, ImRect(min, max)});
            // Measured from the top of the view, so it is negative for a card partly scrolled off:
            // a cell at 38 in a view starting at 100 gives -62.
            const float offset = min.y - visible.Min.y;
            if (!frame.first_visible && max.y > visible.Min.y)
                frame.first_visible = {k, offset};
            const ImVec2 pointer = io.MousePos;
            if (!frame.pointer_card && grid_hovered && ImRect(min, max).Contains(pointer))
                frame.pointer_card = {k, offset};
            CardView view;
            view.page_card = card.place.page_card;
            view.position = card.place.position;
            view.page = card.page;
            view.entry_index = card.place.entry;
            view.selection = page_range::cached_selection(entry);
            view.cell_min = min;
            view.cell_max = max;
            view.box = box;
            view.pixels_per_point = pixels_per_point;
            view.duplicate = duplicates[card.place.entry];
            if (!card.place.page_card)
                view.collisions = collision_warning(collisions[card.place.entry]);
            // False for cards in the spare rows, which are laid out and drawn although no part of
            // them is in view.
            view.visible = max.y > visible.Min.y && min.y < visible.Max.y;
            view.selected = state.selection.contains(entry.id) ||
                            (card.place.page_card &&
                             state.selected_pages.contains({entry.id, card.place.position}));
            ImGui::PushID(static_cast<int>(k));
            const std::string drag_label =
                card.place.page_card ? fmt::format("{} p{}", entry.name, card.page + 1) : entry.name;
            const CardDrag payload{card.place.page_card, entry.id, card.place.position,
                                      state.revision};
            // The callback asks for the last item's id and makes that item a drag source, so
            // page_card has to call it directly after submitting the card's own widget.
            const auto action = page_card(view, palette, entry, state.thumbnails, [&] {
                // A click gives the card's widget the keyboard: Space then previews it.
                if (ImGui::GetFocusID() == ImGui::GetItemID())
                    focused = FocusedCard{entry.id, card.place.page_card ? card.place.position : 0,
                                          ImGui::GetItemID()};
                start_card_drag(payload, drag_label);
            });
            // A later card's action replaces an earlier one, and a drop, handled after the loop,
            // replaces both.
            if (action)
                frame.action = *action;
            ImGui::PopID();
        }
    }
    // Rewritten every frame, so it is empty when the focused card is not among the drawn rows.
    state.focused_card = focused;
    if (carried)
        drop_feedback(state, cards, drawn, visible, *carried, frame);
    // Reserves the height of all rows from the top, including those not drawn, so the scroll range
    // covers the whole grid. Without it the range would depend on which rows were drawn this
    // frame.
    ImGui::SetCursorScreenPos(top_left);
    ImGui::Dummy(ImVec2(width, cell.y * static_cast<float>(rows)));
    widgets::end_child();
}

}  // namespace folionix::ui::combine
