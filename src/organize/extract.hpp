#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"

namespace folionix::organize {

// The document-information entries a document built from another's pages keeps.
inline constexpr std::array<std::string_view, 4> EXTRACTED_INFO_KEYS = {"Title", "Author",
                                                                        "Subject", "Keywords"};

// A new self-contained document made of copies of the given pages (0-based, in the given order,
// repeats allowed) with what they refer to, the title, author, subject and keywords, and the
// output intents of the source. Outline, page labels and other catalog entries stay behind.
// The source is only read.
Result<cos::Document> extract_pages_to_document(std::shared_ptr<const cos::Document> source,
                                                const std::vector<std::uint64_t>& pages);

}  // namespace folionix::organize
