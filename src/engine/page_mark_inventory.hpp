#pragma once

#include <vector>

#include "engine/open_document.hpp"
#include "engine/page_mark_kind.hpp"

namespace folionix::engine {

// The page-mark kinds found in the document's page contents, each once, in order of first
// appearance. Reading them needs the page-content editor, which is not part of the program yet:
// until it is, no document reports any mark and the update and remove commands stay off.
std::vector<PageMarkKind> page_mark_kinds(const OpenDocument& doc);

bool has_page_mark(const OpenDocument& doc, PageMarkKind kind);

}  // namespace folionix::engine
