#pragma once

#include <cstdint>
#include <vector>

#include "engine/office/office_model.hpp"
#include "engine/session/open_document.hpp"

namespace folionix::engine {

// The office formats a document can be exported to, in the order the commands number them.
enum class OfficeKind : std::uint8_t { Docx = 0, Pptx = 1, Html = 2, Rtf = 3 };

// Every page's text blocks, in points on the displayed page. A page whose content can't be
// read gives an empty page, so the export keeps the document's page count.
std::vector<office::Page> office_pages(const OpenDocument& document);

// The office file of the document; always some bytes, also for a document without text.
std::vector<std::uint8_t> export_office_document(const OpenDocument& document, OfficeKind kind);

}  // namespace folionix::engine
