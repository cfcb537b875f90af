#pragma once

#include <vector>

#include "a11y/checker/rules.hpp"
#include "a11y/message.hpp"
#include "cos/document.hpp"

namespace folionix::a11y::checker {

// The most findings a rule lists; a longer list ends with "… and {n} more".
inline constexpr std::size_t kMaxListedFindings = 200;

struct RuleResult {
    std::vector<Message> findings;
    RuleStatus status = RuleStatus::Skipped;
    RuleId rule = 0;
};

// Exactly one result per rule, rule 0 first.
using Report = std::vector<RuleResult>;

// Judges the document against the rules of the options; only reads it and never fails.
Report check_document(const cos::Document& document, const Options& options);

// Keeps the first 200 findings of a rule counted `count` times and says how many more there were.
void limit_findings(std::vector<Message>& findings, std::uint64_t count);

}  // namespace folionix::a11y::checker
