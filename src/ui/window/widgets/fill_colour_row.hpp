#pragma once

#include <optional>
#include <vector>

#include "ui/widgets/colour_swatches.hpp"

// The one row through which an object's fill is chosen: the "No fill" button, then the colour picker's
// swatches, recent colours and "Other colour…".
namespace folionix::ui::widgets {

using swatches::Rgb;

// What the user chose in this frame: absent when nothing was chosen, else the new fill (none
// for "No fill"). A colour applied in the same frame as "No fill" wins over it.
using FillChange = std::optional<std::optional<Rgb>>;

FillChange fill_choice(const std::optional<Rgb>& current, std::vector<Rgb>& recent);

// Hosts the fill row under a fixed identity of its own, so that what the row keeps between
// frames (the open colour editor and the colour being edited) does not depend on the menu or
// panel it stands in. `recent` is the picker's shared list of recent colours.
FillChange property_row(const std::optional<Rgb>& current, std::vector<Rgb>& recent);

}  // namespace folionix::ui::widgets
