#pragma once

#include <cstddef>
#include <string_view>

#include "engine/error.hpp"

namespace folionix::engine::exchange {

// The deepest element nesting a data file may have; the root element is at depth 1.
inline constexpr std::size_t kMaxXmlDepth = 1024;

// A quick count of tag nesting run before any XML is parsed, so that a file built to nest
// without end is refused before a parser or a tree spends anything on it. Comments, CDATA,
// processing instructions and declarations are passed over; a text left broken is the
// parser's to report.
Result<void> check_xml_depth(std::string_view text);

}  // namespace folionix::engine::exchange
