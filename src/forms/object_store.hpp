#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/changed_objects.hpp"
#include "cos/document.hpp"
#include "forms/error.hpp"

namespace folionix::forms {

// The default appearance of a new AcroForm: Helv, automatic size, black.
inline constexpr std::string_view kDefaultFormDa = "/Helv 0 Tf 0 g";

// Replaces the value of the first entry with the key in place, or appends the entry.
void dict_set(cos::Dictionary& dict, std::string_view key, cos::Object value);
void dict_set_string(cos::Dictionary& dict, std::string_view key, std::string bytes, bool hex);

// Inserts a slot into a document's changed-object map; answers the slot it replaced, if any.
std::optional<cos::ChangedSlot> changed_objects_insert(cos::ChangedObjects& map,
                                                      std::uint32_t number, cos::ChangedSlot slot);

// Stores a new object under the next free number (generation 0).
cos::ObjectId add_object(cos::Document& document, cos::Object object);
// Stores an object under its own id; the next-number hint moves past it.
void set_object(cos::Document& document, cos::ObjectId id, cos::Object object);

// Removes every Reference to exactly this id (number and generation).
void remove_references(cos::Array& array, cos::ObjectId id);

// Sets the AcroForm's CO to the objects in order; an empty list removes CO.
Result<void> set_calculation_order(cos::Document& document, cos::ObjectId acro_form_id,
                                   std::vector<cos::Object> order);

// Makes the catalog's AcroForm an indirect dictionary with Fields, DA and the standard fonts
// Helv, TiRo and Cour in DR/Font, and returns its id.
Result<cos::ObjectId> ensure_acroform(cos::Document& document);

}  // namespace folionix::forms
