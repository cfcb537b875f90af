#pragma once

#include <optional>

#include "a11y/content_bytes.hpp"
#include "cos/document.hpp"

namespace folionix::optimize {

// Decoded content streams stop at this size.
inline constexpr std::uint64_t CONTENT_DECODE_LIMIT = 1ull << 30;
// A page looks this many dictionaries up its /Parent chain for inherited resources.
inline constexpr int MAX_RESOURCE_LOOKUPS = 64;

// A page's whole content as one byte string: a single stream as decoded, each stream of an
// array followed by a newline so that tokens of neighbouring streams never run together.
// Undecodable streams give nothing (a bare newline inside an array); the page decodes within
// the budget of read_page_content.
cos::Bytes page_content_bytes(const cos::Document& document, const cos::Object& contents);

// The same bytes, decoded within one budget for the whole page, so that many references to one
// small stream that inflates hugely cannot ask for more; `cut_short` tells that the budget ended
// the content early, and such content must not be written back as the page's.
struct PageContentBytes {
    cos::Bytes bytes;
    bool cut_short = false;
};
PageContentBytes read_page_content(const cos::Document& document, const cos::Object& contents,
                                   std::uint64_t budget = a11y::kPageDecodeBudget);

// A copy of the page's own /Resources dictionary, or of the nearest ancestor's; none when the
// first /Resources met is not a dictionary or the chain ends without one.
std::optional<cos::Dictionary> page_resources(const cos::Document& document, cos::ObjectId page);

}  // namespace folionix::optimize
