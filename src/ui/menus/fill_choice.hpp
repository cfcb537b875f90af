#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The piece that offers "No fill" or a colour wherever an object's fill can be chosen. It only
// records the user's choice; the caller applies it after drawing.
namespace folionix::ui::menus {

using Rgb8 = std::array<std::uint8_t, 3>;

// What the user chose this frame: no fill (no colour) or a colour.
struct FillPick {
    std::optional<Rgb8> colour;
    bool operator==(const FillPick&) const = default;
};

// "No fill", shown selected while the current fill is none, then a colour button started from
// the current fill (white when there is none). A click on "No fill" records no fill even when it
// is already selected; a colour applied in the same frame wins over it. A frame without either
// leaves `slot` as it was, so the caller changes nothing.
void fill_choice(const char* id, const std::optional<Rgb8>& current, std::optional<FillPick>& slot);

}  // namespace folionix::ui::menus
