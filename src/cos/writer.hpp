#pragma once

#include <cstdint>
#include <string_view>

#include "cos/byte_buffer.hpp"
#include "cos/object.hpp"

// Objects are written by Object::write_to and Dictionary::write_to (declared with the types);
// every PDF byte the system emits goes through them, so numbers, strings and names look the same
// everywhere. Writers only append to the caller's vector and never fail.
namespace folionix::cos {

// A name with its leading slash; delimiters, "#", and bytes outside 0x21..0x7E as #XX.
void write_name(std::string_view name, Bytes& out);

// "N G obj", a line feed, the object, a line feed, "endobj" and a line feed.
void write_indirect_object(std::uint32_t number, std::uint16_t generation, const Object& object,
                           Bytes& out);

// The bytes of `object.renumber(map)` written, without building the renumbered copy: how a full
// rewrite writes every object it keeps.
void write_renumbered(const Object& object, const RenumberMap& map, Bytes& out);

// write_indirect_object of `object.renumber(map)` as object `number`, generation 0.
void write_indirect_renumbered(std::uint32_t number, const Object& object, const RenumberMap& map,
                               Bytes& out);

}  // namespace folionix::cos
