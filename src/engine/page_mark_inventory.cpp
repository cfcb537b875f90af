#include "engine/page_mark_inventory.hpp"

#include <algorithm>

namespace folionix::engine {

std::vector<PageMarkKind> page_mark_kinds(const OpenDocument& /*doc*/) {
    // Stand-in until the page-content editor lists the marks of a document.
    return {};
}

bool has_page_mark(const OpenDocument& doc, PageMarkKind kind) {
    const std::vector<PageMarkKind> kinds = page_mark_kinds(doc);
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace folionix::engine
