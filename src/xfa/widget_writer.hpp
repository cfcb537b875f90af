#pragma once

// AcroForm fields of laid-out XFA fields: each placed field becomes one merged field and widget
// dictionary; the buttons of an exclusion group share one radio parent field.

#include <cstdint>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "xfa/page_writer.hpp"
#include "xfa/placed_field.hpp"

namespace folionix::xfa {

// Stores the field's widget for the page (its object number, generation 0, `page_height`
// points high) and returns its id; records it in the context's fields or radio groups.
cos::ObjectId write_widget(WriteContext& context, const PlacedField& field, double page_height,
                           std::uint32_t page_number);

// The PDF name of a button's on state: the value trimmed, white space, delimiters and control
// characters as "_", "Yes" for an empty value or "Off".
std::string on_state_name(std::string_view on_value);

// The default appearance text of a field's font, as "/Cour 10 Tf 0 0 0 rg".
std::string default_appearance(const FontStyle& font);

}  // namespace folionix::xfa
