#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"
#include "edit/page_mark_kind.hpp"
#include "geom/matrix.hpp"

namespace folionix::edit {

// The dictionary of a mark stream: FXMark with the kind's name, nothing else.
cos::Dictionary mark_stream_dict(std::string_view kind);

// The page's content streams as a list of elements (references, as a rule). A direct content
// stream is first stored as an object of its own so that the list can hold a reference to it.
Result<std::vector<cos::Object>> page_content_refs(cos::Document& document, cos::ObjectId page);

// The opening of a decoration: q, the artifact's marked content carrying the kind, and the
// page's display matrix, so that the body is written in upright display units.
std::string page_mark_prologue(PageMarkKind kind, std::string_view subtype,
                               const geom::Matrix& display);

// The closing of a decoration begun by page_mark_prologue.
inline constexpr std::string_view kPageMarkTrailer = "EMC\nQ\n";

// Adds one compressed mark stream to the page, behind its content or on top of it; on top, the
// page's own content is wrapped in q ... Q first when it leaves graphics state behind.
Result<void> append_page_mark_stream(cos::Document& document, cos::ObjectId page,
                                     std::string_view kind, std::string content, bool behind);

// Ready-made content (a text layer, a redaction overlay) on top of a page, with the standard
// fonts it names.
Result<void> add_page_mark_content(cos::Document& document, std::uint64_t page_index,
                                   std::string_view kind, std::string content);

}  // namespace folionix::edit
