#pragma once

#include <cstdint>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// Removes the comment from its page together with its pop-up, its replies (and theirs) and
// their pop-ups. Only the page's /Annots changes; a locked comment is refused.
Result<void> delete_comment(cos::Document& document, std::uint64_t page, std::uint64_t position);

}  // namespace folionix::annot
