#pragma once

#include <cstdint>
#include <unordered_map>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "cos/object_id_set.hpp"

namespace folionix::organize {

// Source id to target id of one copy between documents; ids compare by number and generation.
using ObjectIdMap = std::unordered_map<cos::ObjectId, cos::ObjectId>;

// Every change of this module is stored through these, so that it lands in the document's
// changed objects with compacted stream data and a next-number hint past it.
void set_object(cos::Document& document, std::uint32_t number, std::uint16_t generation,
                cos::Object object);
// A new indirect object (generation 0); a Null reserves the number for an object written later.
std::uint32_t add_object(cos::Document& document, cos::Object object);
std::uint32_t add_dictionary_object(cos::Document& document, cos::Dictionary dictionary);

// The dictionary of an object that is a dictionary or a stream; null for other kinds.
const cos::Dictionary* dictionary_of(const cos::Object& object);
cos::Dictionary* dictionary_of(cos::Object& object);

}  // namespace folionix::organize
