#pragma once

#include <span>
#include <vector>

#include "cos/document.hpp"
#include "redact/error.hpp"
#include "redact/sanitize/scan.hpp"

namespace folionix::redact::sanitize {

// Removes the listed categories of hidden information in place, in one fixed order: hidden page
// content, form fields (flattened), annotations and page entries, then catalog and trailer
// entries. The report holds one line per listed category the scan found something of, with the
// amount found. Nothing found fails with NothingHidden. A success makes the next save a full
// rewrite.
Result<std::vector<CategoryCount>> remove_hidden_information(cos::Document& document,
                                                             std::span<const HiddenCategory> categories);

// All nine categories; a document with nothing hidden still succeeds, with an empty report.
Result<std::vector<CategoryCount>> sanitize_document(cos::Document& document);

}  // namespace folionix::redact::sanitize
