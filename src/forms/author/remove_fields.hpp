#pragma once

#include <string_view>

#include "cos/document.hpp"
#include "forms/error.hpp"

namespace folionix::forms {

// Unhooks the field with this full name: its widgets leave the pages' Annots and the field
// leaves its parent's Kids or the AcroForm's Fields. The objects themselves stay, unreachable.
Result<void> remove_fields(cos::Document& document, std::string_view full_name);

// Drops every reference to exactly `id` from the array under `key` of the container, which is
// stored with a direct copy of the shortened array (an empty one when the key was missing).
void remove_from_array_entry(cos::Document& document, cos::ObjectId id, cos::ObjectId container,
                             std::string_view key);

}  // namespace folionix::forms
