#pragma once

#include <vector>

#include "engine/document/page_mark_kind.hpp"
#include "engine/session/open_document.hpp"

namespace folionix::engine {

// Pages whose content decodes to more than this are not searched for marks.
inline constexpr std::uint64_t kPageMarkContentLimit = 64ull << 20;

// The page-mark kinds found in a document's page contents (content marked with the private key
// FXMark naming the kind, in an inline property list or one of the page's /Properties, inside a
// content stream whose own FXMark names the same kind, as removal finds it), each once, in order
// of first appearance. The scan passes once over every page, so the answer is
// kept per document state and reused until the document changes. An unparsed document has none.
std::vector<PageMarkKind> page_mark_kinds(const OpenDocument& doc);

bool has_page_mark(const OpenDocument& doc, PageMarkKind kind);

// The scan itself, without the cache.
std::vector<PageMarkKind> scan_page_marks(const cos::Document& document);

}  // namespace folionix::engine
