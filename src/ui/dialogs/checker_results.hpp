#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "a11y/checker/check_document.hpp"
#include "cos/object_id.hpp"

// What the Accessibility page of the side panel shows of a kept report and asks for, apart from
// drawing: its summary, the category headings, the comparison with the run before, and the
// request a click leaves for the panel host.
namespace folionix::ui::a11y_ui {

namespace checker = folionix::a11y::checker;

struct CheckerAction {
    enum class Kind : std::uint8_t {
        SelectTag,
        Fix,
        SkipRule,
        CheckAgain,
        ShowReport,
        Options,
        GoToPage
    };
    Kind kind = Kind::CheckAgain;
    checker::RuleId rule = 0;                   // Fix and SkipRule
    std::optional<std::uint64_t> page{};          // SelectTag and GoToPage
    std::optional<std::array<double, 4>> area{};  // left, bottom, right, top
    std::optional<cos::ObjectId> element{};       // SelectTag
};

struct StatusCounts {
    std::size_t failed = 0;
    std::size_t manual = 0;
    std::size_t skipped = 0;
};
StatusCounts status_counts(const checker::Report& report);

// "1 issue", "{n} issues", else the manual-check or skipped count, else "No issues found".
std::string results_summary(const checker::Report& report);
// The manual-check count under a summary that counts issues; none otherwise.
std::optional<std::string> manual_check_line(const checker::Report& report);

// A category's heading, with its count of failed rules when there are any.
struct CategoryHeading {
    std::string text;
    std::size_t failed = 0;
};
CategoryHeading category_heading(const checker::Report& report, std::uint8_t category);

// "{rule} - {status}".
std::string rule_row_text(const checker::RuleResult& result);

// The "Compare" lines: each status's count before and now, then every rule whose status or
// number of findings changed.
std::vector<std::string> compare_lines(const checker::Report& before, const checker::Report& now);

// Only the language, the title and the tab order have a fix, and only while they fail.
bool fix_offered(const checker::RuleResult& result);

// What a click on a finding asks for: the tag when it names one, else its page; none for a
// finding that names neither.
std::optional<CheckerAction> finding_action(const folionix::a11y::Message& finding);

}  // namespace folionix::ui::a11y_ui
