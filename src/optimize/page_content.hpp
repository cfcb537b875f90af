#pragma once

#include <optional>

#include "cos/document.hpp"

namespace folionix::optimize {

// Decoded content streams stop at this size.
inline constexpr std::uint64_t CONTENT_DECODE_LIMIT = 1ull << 30;
// A page looks this many dictionaries up its /Parent chain for inherited resources.
inline constexpr int MAX_RESOURCE_LOOKUPS = 64;

// A page's whole content as one byte string: a single stream as decoded, each stream of an
// array followed by a newline so that tokens of neighbouring streams never run together.
// Undecodable streams give nothing (a bare newline inside an array).
cos::Bytes page_content_bytes(const cos::Document& document, const cos::Object& contents);

// A copy of the page's own /Resources dictionary, or of the nearest ancestor's; none when the
// first /Resources met is not a dictionary or the chain ends without one.
std::optional<cos::Dictionary> page_resources(const cos::Document& document, cos::ObjectId page);

}  // namespace folionix::optimize
