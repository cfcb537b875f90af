#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "render/inspect_context.hpp"
#include "render/structure_report.hpp"

namespace folionix::render::inspect {

// Custom Info entries listed at most; the rest of a hostile dictionary is not read.
inline constexpr std::size_t kMaxCustomInfo = 256;

// Everything a reader of the document is shown about it, read in one pass over the parsed
// objects: the pages given (as the page list read them, relabelled by the document's page
// labels), the file size, the Info texts, encryption, tagging, the outline, comments, links,
// transitions, form fields, scripts, the XFA kind, layers, fonts and attachments. Never fails: what
// cannot be read is left out. Runs on the caller's thread; once `cancel` turns true it stops at
// the next page and gives a partial report, not to be used.
StructureReport inspect_document(const cos::Document& document, std::vector<PageEntry> pages,
                                 std::uint64_t file_size,
                                 const std::atomic<bool>* cancel = nullptr);

// The layers stage alone (the optional-content groups and their radio-button groups), for a
// session that needs them before the whole report is read.
StructureReport inspect_layers(const cos::Document& document);

// The Info entries besides the standard ones whose value is a non-empty text, in file order.
std::vector<std::pair<std::string, std::string>> custom_info_entries(const cos::Document& document,
                                                                     const cos::Dictionary& info);

// An attachment as its file specification describes it.
AttachmentInfo read_attachment(const cos::Document& document, std::string fallback_name,
                               const cos::Object& file_spec, AttachmentOrigin origin);

}  // namespace folionix::render::inspect
