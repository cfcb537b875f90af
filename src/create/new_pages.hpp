#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "create/error.hpp"

namespace folionix::create {

// Stores a new object under the next free number, generation 0, and returns the number.
std::uint32_t add_object(cos::Document& document, cos::Object object);

// Appends a page of the size with the resources and, when given, one Flate-compressed content
// stream. Fails with "the new document has no page tree" when the trailer's Root or the catalog's
// Pages is not a reference; the document is then as it was.
Result<cos::ObjectId> add_page(cos::Document& document, double width, double height,
                               cos::Dictionary resources,
                               std::optional<std::vector<std::uint8_t>> content);

// Points the trailer's Info at a new dictionary of the title and the producer "Quib Pro". Called
// once the pages are all added.
void set_title_and_producer(cos::Document& document, std::string_view title);

// A file name up to its last ".", or the whole name when it has none: the title of a document
// made from that file.
std::string_view title_from_name(std::string_view name);

}  // namespace folionix::create
