#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs/symbol_picker.hpp"
#include "ui_services/icon_set.hpp"

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::dialogs {

// The Add Symbol window, drawn every frame while its open flag is set: a search row, then the
// icon set's matching icons as a wrapping grid of buttons. A pick closes the window and places
// the icon, in the chosen colour, on the current page as the edit "Add image".
void add_symbol_window(AppCore& app, AddSymbolWindow& state);

// The icon's drawing filling a 512 x 512 PNG with a transparent background, its lines in the
// colour and as opaque as the colour is; the failure's words when it can't be made.
std::expected<std::vector<std::uint8_t>, std::string> symbol_png(const icons::IconSource& icon,
                                                                 const SymbolColour& colour);

// The icon as a 512 x 512 picture in the colour, placed on the current page of the active tab.
// A name outside the icon set, a drawing that can't be read or a picture that can't be encoded
// becomes the status message; so does a pick with no document open.
void place_symbol(AppCore& app, const SymbolColour& colour, std::string_view name);

}  // namespace folionix::ui::dialogs
