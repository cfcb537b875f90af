#pragma once

#include <cstddef>
#include <expected>
#include <string_view>

#include "xml/error.hpp"

namespace folionix::xml {

// The deepest element nesting any reader accepts; the root element is at depth 1.
inline constexpr std::size_t kMaxDepth = 1024;

// The deepest tag nesting of `text`, found by a scan, not a parse: comments, CDATA, processing
// instructions and declarations are passed over, quoted attribute values may hold ">" and "/",
// end tags never take the count below nothing, and a construct left open ends the scan. A text
// left broken is the parser's to report.
std::size_t max_depth(std::string_view text);

// Refuses a text nested past kMaxDepth before a parser or a tree spends anything on it.
std::expected<void, Error> check_depth(std::string_view text);

}  // namespace folionix::xml
