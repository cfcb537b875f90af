#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"

namespace folionix::organize {

// Undoes the five named references and numeric character references; anything malformed stays
// as written.
std::string xmp_unescape(std::string_view text);

// The value of a simple property (say "pdf:Trapped") of an XMP packet, written as an attribute
// or as an element's text; trimmed, character references undone; nothing when absent or empty.
std::optional<std::string> xmp_property(std::string_view packet, std::string_view qualified_name);

namespace xmp {

// Metadata streams and output-intent profiles are read up to this many decoded bytes.
inline constexpr std::uint64_t PACKET_DECODE_LIMIT = 64ull << 20;

// The text of the catalog's /Metadata stream, when it decodes.
std::optional<std::string> catalog_packet(const cos::Document& document);

}  // namespace xmp

}  // namespace folionix::organize
