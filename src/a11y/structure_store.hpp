#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "cos/document.hpp"

namespace folionix::a11y {

// The tagging operations store what they make or change in the document's changed objects:
// a new object under the next free number with generation 0 (its number returned), a changed
// one under its own number and generation, which also keeps the next-number hint past it.
std::uint32_t add_object(cos::Document& document, cos::Object object);
std::uint32_t add_dictionary(cos::Document& document, cos::Dictionary dict);
void set_object(cos::Document& document, std::uint32_t number, std::uint16_t generation,
                cos::Object object);
void set_dictionary(cos::Document& document, std::uint32_t number, std::uint16_t generation,
                    cos::Dictionary dict);

// Deep copies to change and store back: strings, names, arrays and dictionaries are copied, a
// stream's data buffer is shared.
cos::Object clone_object(const cos::Object& object);
std::vector<cos::Object> clone_objects(std::span<const cos::Object> objects);
cos::Dictionary clone_dict_entries(const cos::Dictionary& dict);

// Points the catalog at a structure tree root and sets its MarkInfo (existing keys keep their
// place).
std::expected<void, cos::Error> link_struct_tree_root(cos::Document& document, cos::ObjectId catalog,
                                                      cos::Dictionary mark_info, cos::ObjectId root);

// The catalog's MarkInfo entries (a reference followed) with Marked set to true.
cos::Dictionary marked_info(const cos::Document& document, const cos::Dictionary& catalog);

}  // namespace folionix::a11y
