#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "ui/combine/list_actions.hpp"

// What one frame of the combine workspace asks for; the body applies it after drawing.
namespace folionix::ui::combine {

struct WorkspaceFrame {
    std::optional<ListAction> action;  // a later writer replaces an earlier one
    bool combine_clicked = false;
    bool row_focused = false;  // a row of the list holds the toolkit's keyboard focus
    bool over_grip = false;    // the pointer is over a row's grip
    std::optional<float> zoom_request;  // the card size asked for by keys, wheel or control
    // The grid as drawn: its width, its cards, and (card, its top less the visible top) of the
    // card under the pointer and of the first card in view.
    float grid_width = 0;
    float grid_height = 0;  // the grid's visible height, which the scroll may not pass
    std::size_t grid_cards = 0;
    std::optional<std::pair<std::size_t, float>> pointer_card;
    std::optional<std::pair<std::size_t, float>> first_visible;
};

// Drag payload types of the workspace: a list row, and a card of the grid.
inline constexpr const char* row_payload = "combine-row";
inline constexpr const char* card_payload = "combine-card";

// What a dragged card carries: the file or one of its taken pages, and the list's revision when
// the drag began (a drop onto a changed list is ignored).
struct CardDrag {
    bool page_card = false;
    std::uint64_t id = 0;
    std::uint64_t position = 0;
    std::uint64_t revision = 0;
};

}  // namespace folionix::ui::combine
