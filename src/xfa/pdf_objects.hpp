#pragma once

// The few ways a conversion puts objects into a document, and the fixed object shapes that
// laid-out forms rely on (font resources, empty check-box states, script actions).

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"

namespace folionix::xfa {

// Replaces the first entry named `key` in place, else appends one.
void dict_set(cos::Dictionary& dict, std::string key, cos::Object value);

// Stores `object` under the next free number, generation 0.
cos::ObjectId add_object(cos::Document& document, cos::Object object);

// Stores `object` under exactly this number and generation, whatever the slot held.
void set_object(cos::Document& document, std::uint32_t number, std::uint16_t generation,
                cos::Object object);

// A deep copy; a stream's data buffer is shared, not copied.
cos::Object clone_object(const cos::Object& object);

// Stores `bytes` Flate-compressed: over `expected` when `current` refers to exactly that
// object (a packet rewritten keeps its number), else as a new object.
cos::ObjectId store_flate_stream(cos::Document& document, const cos::Object& current,
                                 std::optional<cos::ObjectId> expected, std::string_view bytes);

// A standard-14 Type 1 font in WinAnsiEncoding.
cos::Dictionary standard_font_dict(std::string_view base_font);

// A new empty form XObject of the given size; a reference to it.
cos::Object empty_form_xobject(cos::Document& document, double width, double height);

// Sets the AcroForm entry of the object `id` (the catalog) to `acroform` and stores the
// object back, a stream kept a stream; an object of another kind is not a dictionary.
std::expected<void, cos::Error> set_acroform_entry(cos::Document& document, cos::ObjectId id,
                                                   cos::Dictionary acroform);

// A JavaScript action running `script`, its bytes unchanged.
cos::Dictionary javascript_action(std::string script);

}  // namespace folionix::xfa
