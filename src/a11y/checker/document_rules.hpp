#pragma once

#include <cstdint>
#include <vector>

#include "a11y/checker/content_scan.hpp"
#include "a11y/checker/rules.hpp"
#include "a11y/message.hpp"
#include "cos/document.hpp"

namespace folionix::a11y::checker {

// A copy of the catalog's entries; empty when the trailer's Root names no dictionary.
cos::Dictionary catalog_entries(const cos::Document& document);

// The findings of rules 0, 1, 2, 4, 5 and 6, which look at the document as a whole.
std::vector<Message> document_rule_findings(const cos::Document& document, RuleId rule,
                                            std::uint64_t page_count,
                                            const ContentSummary& summary);

}  // namespace folionix::a11y::checker
