#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

// The accessibility checker's options: which of its 32 rules run, on which pages, and whether a
// report is saved. Kept for the run, never stored, so every start begins with every rule on.
namespace folionix::ui::a11y_ui {

inline constexpr std::size_t kRuleCount = 32;
inline constexpr std::size_t kCategoryCount = 7;

struct CheckerRule {
    std::uint8_t category;
    std::string_view label;
};

extern const std::array<std::string_view, kCategoryCount> CATEGORIES;
extern const std::array<CheckerRule, kRuleCount> RULES;

std::set<std::uint8_t> all_rules();

struct CheckerOptions {
    std::set<std::uint8_t> enabled_rules = all_rules();
    std::uint8_t category = 0;
    bool all_pages = true;
    std::uint64_t first_page = 1;  // 1-based
    std::uint64_t last_page = 1;
    bool create_report = false;
    bool show_on_start = true;
};

// Holds the last page to 1..page_count (0 becomes 1) and then the first page to 1..last.
void clamp_range(std::uint64_t& first_page, std::uint64_t& last_page, std::uint64_t page_count);

// "Select All" and "Clear All" of one category; the others are never touched.
void select_category(CheckerOptions& options, std::uint8_t category, bool on);


}  // namespace folionix::ui::a11y_ui
