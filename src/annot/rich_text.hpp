#pragma once

#include <string>
#include <string_view>

#include "cos/object.hpp"

namespace folionix::annot {

// One line of text as an XHTML paragraph: trailing CRs dropped, the markup characters escaped.
std::string rich_text_paragraph(std::string_view line);

// Regenerates a free text's /DS and /RC from its /Contents, /DA and /Q, so that other PDF
// software shows and edits the same text as the plain one. Never fails.
void write_rich_text(cos::Dictionary& annotation);

}  // namespace folionix::annot
