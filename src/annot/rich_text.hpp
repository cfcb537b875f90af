#pragma once

#include <string>
#include <string_view>

#include "cos/object.hpp"

namespace folionix::annot {

// A plain comment text as one XHTML paragraph: its trailing CRs dropped (CRs and line feeds
// elsewhere stay), the markup characters escaped, the ampersand first.
std::string plain_text_to_rich_text(std::string_view text);

// One line of a free text's Contents as its rich-text paragraph.
std::string rich_text_paragraph(std::string_view line);

// Regenerates a free text's /DS and /RC from its /Contents, /DA and /Q, so that other PDF
// software shows and edits the same text as the plain one. Never fails.
void write_rich_text(cos::Dictionary& annotation);

}  // namespace folionix::annot
