/*
 * Holds the checker's categories and rules, and the operations on the dialog's choice of rules and
 * pages. Rules are known by their position in the table, and that number is what the sets of
 * enabled rules store. A rule points to its category by position as well.
 */
#include "ui/dialogs/accessibility_options.hpp"

#include <algorithm>

namespace folionix::ui::a11y_ui {

// The order is fixed by the first number of each RULES entry: 3 there means "Alternate Text".
const std::array<std::string_view, kCategoryCount> CATEGORIES = {
    "Document", "Page Content", "Forms", "Alternate Text", "Tables", "Lists", "Headings"};

// An entry's index is its rule number, so a rule inserted in the middle renumbers those after it,
// and the numbers written out in untagged_options would then mean other rules.
const std::array<CheckerRule, kRuleCount> RULES = {{
    {0, "Accessibility permission flag is set"},
    {0, "Document is not image-only PDF"},
    {0, "Document is tagged PDF"},
    {0, "Document structure provides a logical reading order"},
    {0, "Text language is specified"},
    {0, "Document title is showing in title bar"},
    {0, "Bookmarks are present in large documents"},
    {0, "Document has appropriate color contrast"},
    {1, "All page content is tagged"},
    {1, "All annotations are tagged"},
    {1, "Tab order is consistent with structure order"},
    {1, "Reliable character encoding is provided"},
    {1, "All multimedia objects are tagged"},
    {1, "Page will not cause screen flicker"},
    {1, "No inaccessible scripts"},
    {1, "Page does not require timed responses"},
    {1, "Navigation links are not repetitive"},
    {2, "All form fields are tagged"},
    {2, "All form fields have description"},
    {3, "Figures require alternate text"},
    {3, "Alternate text that will never be read"},
    {3, "Alternate text must be associated with some content"},
    {3, "Alternate text should not hide annotation"},
    {3, "Other elements that require alternate text"},
    {4, "TR must be a child of Table, THead, TBody, or TFoot"},
    {4, "TH and TD must be children of TR"},
    {4, "Tables should have headers"},
    {4, "Tables must contain the same number of columns in each row and rows in each column"},
    {4, "Tables must have a summary"},
    {5, "LI must be a child of L"},
    {5, "Lbl and LBody must be children of LI"},
    {6, "Appropriate nesting"},
}};

std::set<std::uint8_t> all_rules() {
    std::set<std::uint8_t> rules;
    for (std::size_t i = 0; i < kRuleCount; ++i) rules.insert(static_cast<std::uint8_t>(i));
    return rules;
}

void clamp_range(std::uint64_t& first_page, std::uint64_t& last_page, std::uint64_t page_count) {
    page_count = std::max<std::uint64_t>(page_count, 1);
    // The last page is settled first because the first page is limited by it. In a document of 10
    // pages, 4 to 99 becomes 4 to 10, and 5 to 3 becomes 3 to 3. Zero counts as page 1, and so
    // does an empty document's count, so the result holds at least one page.
    last_page = last_page == 0 ? 1 : std::min(last_page, page_count);
    first_page = first_page == 0 ? 1 : std::min(first_page, last_page);
}

void select_category(CheckerOptions& options, std::uint8_t category, bool on) {
    for (std::size_t i = 0; i < kRuleCount; ++i) {
        // Rules of other categories keep their ticks, and a category number that no rule has
        // changes nothing. Ticking or clearing twice is harmless, as the set ignores repeats.
        if (RULES[i].category != category) continue;
        if (on) {
            options.enabled_rules.insert(static_cast<std::uint8_t>(i));
        } else {
            options.enabled_rules.erase(static_cast<std::uint8_t>(i));
        }
    }
}

}  // namespace folionix::ui::a11y_ui
