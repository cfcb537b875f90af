#pragma once

#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::engine {

// The authors the catalog's XMP metadata lists in dc:creator, in order, each trimmed; empty
// when the document has no such metadata, it does not parse, or it lists none.
std::vector<std::string> xmp_authors(const cos::Document& document);

}  // namespace folionix::engine
