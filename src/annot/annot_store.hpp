#pragma once

#include <cstdint>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::annot {

// Stores the object under the first free number, generation 0, and returns that number.
std::uint32_t add_object(cos::Document& document, cos::Object object);

// Stores the object as the current version of the id (replacing what was there).
void set_object(cos::Document& document, cos::ObjectId id, cos::Object object);

// The elements of the page's /Annots as stored (references not loaded); an indirect array is
// followed. Empty when the page is not a dictionary, has no /Annots or it is not an array.
cos::Array page_annots(const cos::Document& document, std::uint32_t page_number);

// Stores the page's new /Annots: an indirect array object is replaced; otherwise the page gets
// a direct array, or loses /Annots when the list is empty.
Result<void> set_page_annots(cos::Document& document, cos::ObjectId page, cos::Array elements);

}  // namespace folionix::annot
