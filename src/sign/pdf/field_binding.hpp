#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "sign/error.hpp"

namespace folionix::sign::pdf {

// Where a bound signature's appearance goes: the widget and its rectangle.
struct BoundWidget {
    cos::ObjectId widget;
    std::array<double, 4> rect{};
    std::optional<cos::ObjectId> page;  // none when no page shows the widget
};

// Stores a new object under the next free number, generation 0, and gives that number.
std::uint32_t add_object(cos::Document& document, cos::Object object);
// Stores the object under this number and generation; later new objects are numbered above it.
void set_object(cos::Document& document, std::uint32_t number, std::uint16_t generation,
                cos::Object object);

// Loads the object, sets one entry of its dictionary (a stream keeps its data; an existing key
// keeps its place) and stores it back under the same number and generation.
Result<void> set_entry(cos::Document& document, cos::ObjectId id, std::string_view key,
                       cos::Object value);

// The widget's /AP becomes the dictionary.
Result<void> set_widget_appearance(cos::Document& document, cos::ObjectId widget,
                                   cos::Dictionary appearance);
// The field's /V becomes a reference to the signature dictionary `signature`.
Result<void> set_signature_value(cos::Document& document, cos::ObjectId field,
                                 std::uint32_t signature);
// The page's /Annots becomes the array.
Result<void> set_page_annots(cos::Document& document, cos::ObjectId page, cos::Array annots);
// The catalog's /AcroForm becomes the (direct) form dictionary.
Result<void> set_catalog_acroform(cos::Document& document, cos::ObjectId catalog,
                                  cos::Dictionary form);

// Stores the catalog back, its direct form dictionary (if it has one) marked as holding
// signatures: the catalog is part of every signing's update, wherever the form lives.
Result<void> set_sig_flags_in_catalog(cos::Document& document, cos::ObjectId catalog);
// Marks the form dictionary object as holding signatures, changed by appending only.
Result<void> set_sig_flags(cos::Document& document, cos::ObjectId form);

// Makes the signature dictionary `signature` the value of the existing, unsigned signature
// field `field_name`, and marks the form as holding signatures.
Result<BoundWidget> bind_existing_field(cos::Document& document, cos::ObjectId catalog,
                                        std::string_view field_name, std::uint32_t signature);

// What a new signature field is made of.
struct NewFieldPlace {
    cos::ObjectId page;
    std::optional<std::string> name;            // none: the first free "Signature{n}"
    std::optional<std::array<double, 4>> rect;  // none: an invisible widget
};

// Adds a signature field that is its own widget on the page, with `signature` as its value,
// to the page's annotations and the form's fields.
Result<BoundWidget> bind_new_field(cos::Document& document, cos::ObjectId catalog,
                                   const NewFieldPlace& place, std::uint32_t signature);

}  // namespace folionix::sign::pdf
