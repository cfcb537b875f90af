#pragma once

#include <cstdint>
#include <string_view>

#include "ui/dialogs/optimize_form.hpp"

// The lists of the optimiser's three combo boxes, drawn while the box is open. `key` keeps the
// colour and grey groups' entries apart.
namespace folionix::ui::optimizer {

// "Standard" then "Mobile"; a click writes that preset into the form, also when it is current.
void preset_choices(optimize::Preset current, optimize::OptimizerForm& form);

// "JPEG", "ZIP", "Retain existing"; a click on another one switches the group to it.
void compression_choices(optimize::ImageSettings& images, std::string_view key);

// "Minimum" to "Maximum"; a quality between the entries marks none of them.
void quality_choices(std::uint8_t& quality, std::string_view key);

// A compression's shown name: "JPEG" is the format's own name, the same in every language.
std::string_view compression_name(optimize::ImageCompression compression);

}  // namespace folionix::ui::optimizer
