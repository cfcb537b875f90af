#pragma once

#include <expected>
#include <string>

#include "cos/document.hpp"
#include "render/structure_entries.hpp"

namespace folionix::render::inspect {

// Decoded attachments larger than this are refused.
inline constexpr std::uint64_t kMaxAttachmentBytes = 1ull << 30;

// The bytes of an attachment the document's report lists, found again by its origin: the
// occurrence of its key in the embedded-file list, or its file-attachment comment. The error is
// the reason "Couldn't read {name}: {e}" shows.
std::expected<cos::Bytes, std::string> extract_attachment(const cos::Document& document,
                                                          const AttachmentInfo& attachment);

// The embedded file a file specification carries: its UF stream, else its F stream, decoded
// when it names filters and as stored otherwise.
std::expected<cos::Bytes, std::string> embedded_file_bytes(const cos::Document& document,
                                                           const cos::Object& file_spec);

}  // namespace folionix::render::inspect
