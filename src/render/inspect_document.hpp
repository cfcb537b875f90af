#pragma once

#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "render/structure_report.hpp"

namespace folionix::render::inspect {

// Custom Info entries listed at most; the rest of a hostile dictionary is not read.
inline constexpr std::size_t kMaxCustomInfo = 256;
// Name-tree levels walked; deeper nodes contribute nothing.
inline constexpr int kMaxNameTreeDepth = 32;
// Form-field levels walked when looking for field actions.
inline constexpr int kMaxFieldDepth = 32;

// Everything a reader of the document is shown about it, read in one pass over the parsed
// objects: the pages given (as the page list read them), the file size, the Info texts,
// encryption, tagging, scripts, the XFA kind, fonts and attachments. Never fails: what cannot
// be read is left out. Runs on the caller's thread.
StructureReport inspect_document(const cos::Document& document, std::vector<PageEntry> pages,
                                 std::uint64_t file_size);

// The Info entries besides the standard ones whose value is a non-empty text, in file order.
std::vector<std::pair<std::string, std::string>> custom_info_entries(const cos::Document& document,
                                                                     const cos::Dictionary& info);

// The (name, value) pairs of a name tree in document order: a node's own pairs, then its kids'.
std::vector<std::pair<std::string, cos::Object>> name_tree_entries(const cos::Document& document,
                                                                   const cos::Dictionary& root);

// An attachment as its file specification describes it.
AttachmentInfo read_attachment(const cos::Document& document, std::string fallback_name,
                               const cos::Object& file_spec, AttachmentOrigin origin);

}  // namespace folionix::render::inspect
