#pragma once

#include <expected>
#include <span>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "engine/document/page_info.hpp"
#include "jobs/folder_output.hpp"
#include "ui/files/attachment_entry.hpp"

// The files a document carries: those of its embedded-file list and those of its file-attachment
// comments, found and read back out.
namespace folionix::ui::files {

// Every attachment: the embedded-file list in its order first (entries with `key`), then the
// file-attachment comments page by page in /Annots order. Only reads; what can't be read is
// left out.
std::vector<AttachmentEntry> list_attachments(const cos::Document& document,
                                              std::span<const engine::PageInfo> pages);

// The decoded bytes of one attachment of the document as it stands now (unsaved changes
// included). Errors are the reason for "Couldn't read {name}: {e}".
std::expected<cos::Bytes, std::string> read_attachment(const cos::Document& document,
                                                       std::span<const engine::PageInfo> pages,
                                                       const AttachmentEntry& entry);

// Every attachment as a file to write into a folder, each under attachment_file_name of its
// name (the folder writer numbers a name already taken). Fails on the first that cannot be read,
// with "Couldn't read {name}: {e}" filled.
std::expected<std::vector<jobs::OutputFile>, std::string> attachment_files(
    const cos::Document& document, std::span<const engine::PageInfo> pages);

}  // namespace folionix::ui::files
