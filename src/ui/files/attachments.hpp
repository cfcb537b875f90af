#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "jobs/folder_output.hpp"
#include "render/structure_report.hpp"

// The files a document carries, as its inspection report lists them (the file-attachment
// comments page by page, then the embedded-file list), read back out.
namespace folionix::ui::files {

// The position in the report's attachment list of the file the file-attachment comment at
// (page, annotation index) carries; none when it carries none.
std::optional<std::size_t> comment_attachment_index(const render::inspect::StructureReport& report,
                                                    std::uint64_t page, std::uint64_t annotation);

// Every attachment of the report as a file to write into a folder, each under
// attachment_file_name of its name (the folder writer numbers a name already taken). Fails on the
// first that cannot be read, with "Couldn't read {name}: {e}" filled.
std::expected<std::vector<jobs::OutputFile>, std::string> attachment_files(
    const cos::Document& document, const render::inspect::StructureReport& report);

}  // namespace folionix::ui::files
