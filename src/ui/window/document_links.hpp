#pragma once

#include <cstdint>
#include <vector>

#include "annot/links/link_info.hpp"
#include "engine/session/open_document.hpp"
#include "ui/canvas/page_links.hpp"

namespace folionix::ui {

// The links of one page of the document as it stands; none without a parsed document.
std::vector<annot::LinkInfo> links_on_page(const engine::OpenDocument& doc, std::uint64_t page);

// The page view's store of the document's links at its current revision: it reads a copy of
// that revision, so a page asked for after later edits still shows the revision it was made for.
canvas::PageLinks page_links_of(const engine::OpenDocument& doc);

}  // namespace folionix::ui
