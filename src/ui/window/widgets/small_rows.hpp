#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/print/preview_wishes.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"

// Small rows that menus, panels and dialogs of other parts draw: a menu row that chooses an
// action, the page-image source of a print preview, a property row and a details line.
namespace folionix::ui::menus {

// A menu row that stores `action` in the caller's slot when clicked (replacing one still
// pending) and closes the innermost menu; greyed rows never touch the slot.
template <typename Action>
void action_menu_item(std::optional<Action>& slot, std::string_view english, bool enabled,
                      Action action) {
    const std::string id = std::string(i18n::tr(english)) + "##" + std::string(english);
    if (!widgets::menu_item(id.c_str(), nullptr, false, enabled)) return;
    slot = std::move(action);
    ImGui::CloseCurrentPopup();
}

// The page images a print preview shows: the page's print render when the tab holds one (a
// stale or differently scaled one too, until its new image replaces it), else its thumbnail,
// else none. Each call marks the page's thumbnail as wanted; pages past the last mark nothing.
std::function<std::optional<ImTextureID>(std::uint64_t)> tab_thumbnail(DocumentTab& tab);

// The print preview's upkeep of the tab's print renders, every frame the dialog shows: a change
// of `grey` drops them all, a page no longer wished is freed, and each wish without its image at
// its key is asked for.
void keep_print_previews(DocumentTab& tab, std::span<const print_ui::PreviewWish> wishes,
                         bool grey);

// One row of a two-column grid: the label in `label_colour`, then the value in the text colour,
// in a cell at least 420 points wide that wraps a longer value at that width. An empty value
// shows as an em dash in `dim_colour`; a value of spaces is drawn as it is.
void property_row(theme::Color label_colour, theme::Color dim_colour, std::string_view english,
                  const std::string& value);
// Such a row whose value is drawn as `drawn` (a name in display order) and named by `value`.
void property_row(theme::Color label_colour, theme::Color dim_colour, std::string_view english,
                  const std::string& value, std::string_view drawn);
// The value cell of such a row, placed where the row's layout puts the cursor.
void property_value_cell(theme::Color dim_colour, std::string_view value);
void property_value_cell(theme::Color dim_colour, std::string_view value, std::string_view drawn);

// "Label: value" as one label at 11.5 points.
void detail_line(std::string_view english, std::string_view value);

}  // namespace folionix::ui::menus
