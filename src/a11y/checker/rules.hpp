#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace folionix::a11y::checker {

using RuleId = std::uint8_t;
inline constexpr RuleId kRuleCount = 32;

enum class RuleGroup : std::uint8_t {
    Document,
    PageContent,
    Forms,
    AlternateText,
    Tables,
    Lists,
    Headings,
};
inline constexpr std::uint8_t kGroupCount = 7;

enum class RuleStatus : std::uint8_t { Passed, Failed, Manual, Skipped };

std::string_view rule_name(RuleId rule);
std::string_view rule_passed_text(RuleId rule);
std::string_view rule_description(RuleId rule);
RuleGroup rule_group(RuleId rule);
std::string_view group_name(RuleGroup group);
std::string_view status_label(RuleStatus status);
// The status as an HTML class: its own name, never translated.
std::string_view status_class(RuleStatus status);

struct Options {
    // Page indices to check, in the caller's order; none checks every page.
    std::optional<std::vector<std::uint64_t>> pages;
    std::set<RuleId> rules;
};

// Every page and every rule but "Color contrast", which cannot be judged from the file and would
// only add a manual check to every report.
Options default_options();

}  // namespace folionix::a11y::checker
