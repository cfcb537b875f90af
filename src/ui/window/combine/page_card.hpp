#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <imgui.h>

#include "ui/combine/combine_entry.hpp"
#include "ui/combine/list_actions.hpp"
#include "ui/combine/thumbnails.hpp"
#include "ui/theme/theme.hpp"

namespace folionix::ui::combine {

// What the grid hands one card: a whole file, or one taken page of an expanded file.
struct CardView {
    bool page_card = false;
    std::uint64_t position = 0;  // page cards: among the entry's taken pages
    std::uint64_t page = 0;      // page cards: 0-based page of the file
    std::size_t entry_index = 0;
    CachedSelection selection;
    ImVec2 cell_min;
    ImVec2 cell_max;
    ImVec2 box;  // the thumbnail box
    float pixels_per_point = 1;
    bool selected = false;
    bool duplicate = false;
    std::string collisions;  // the file's renamed form fields, as one warning; empty for none
    bool visible = true;  // the cell lies in the visible part of the grid
};

// Draws one card and reports what it asks for. `drag` runs right after the card's widget, for
// the grid's drag-and-drop.
std::optional<ListAction> page_card(const CardView& view, const theme::Palette& palette,
                                    const CombineEntry& entry, Thumbnails& thumbnails,
                                    const std::function<void()>& drag);

// The preview window's page: the page fitted into the box, drawn from the preview's own picture,
// else the card's thumbnail of that page while the larger one is made.
void preview_content(float width, float height, const CombineEntry& entry, std::uint64_t page,
                     const theme::Palette& palette, float pixels_per_point,
                     std::uint32_t max_texture_side, Thumbnails& thumbnails);

}  // namespace folionix::ui::combine
