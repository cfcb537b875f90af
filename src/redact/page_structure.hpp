#pragma once

#include <cstdint>
#include <span>

#include "cos/document.hpp"
#include "redact/error.hpp"
#include "redact/interp/context.hpp"

namespace folionix::redact {

// The structure tree stops describing what a rewrite took out of a page's content and of the
// forms it stored as copies: `before` is the content the pass read, the page as now stored
// gives the content after it. Returns how many elements were changed; a tree that cannot be
// cleaned refuses (TagsNotCleanable) before anything is stored.
Result<std::uint64_t> clean_page_structure(cos::Document& document, cos::ObjectId page_id,
                                           std::uint64_t page_index,
                                           const cos::Dictionary& resources,
                                           std::span<const cos::Bytes> before,
                                           const interp::ContentOutcome& outcome);

}  // namespace folionix::redact
