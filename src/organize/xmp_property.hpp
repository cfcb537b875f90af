#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"

namespace folionix::organize::xmp {

// Metadata streams and output-intent profiles are read up to this many decoded bytes.
inline constexpr std::uint64_t PACKET_DECODE_LIMIT = 64ull << 20;

// The value of a simple property (say "pdf:Trapped") of an XMP packet, written as an attribute
// or as an element's text; trimmed, character references undone; nothing when absent or empty.
std::optional<std::string> simple_property(std::string_view packet,
                                           std::string_view qualified_name);

// The text of the catalog's /Metadata stream, when it decodes.
std::optional<std::string> catalog_packet(const cos::Document& document);

}  // namespace folionix::organize::xmp
