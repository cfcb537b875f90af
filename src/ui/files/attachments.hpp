#pragma once

#include <cstdint>
#include <optional>

#include "render/structure_report.hpp"

// The files a document carries, as its inspection report lists them (the file-attachment
// comments page by page, then the embedded-file list).
namespace folionix::ui::files {

// The position in the report's attachment list of the file the file-attachment comment at
// (page, annotation index) carries; none when it carries none.
std::optional<std::size_t> comment_attachment_index(const render::inspect::StructureReport& report,
                                                    std::uint64_t page, std::uint64_t annotation);

}  // namespace folionix::ui::files
