#include <gtest/gtest.h>

#include <vector>

#include "ui/dialogs/split_summary.hpp"

namespace folionix::ui::dialogs {
namespace {

// The dialog's count of files follows the rule exactly, with the singular text for one file.
TEST(SplitSummary, CountsTheFilesTheRuleMakes) {
    struct Case {
        std::uint64_t pages;
        organize::SplitRule rule;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {5, organize::SplitRule::every(2), "Creates 3 files from 5 pages."},
        {4, organize::SplitRule::every(9), "Creates 1 file from 4 pages."},
        {10, organize::SplitRule::at({7, 3, 3, 0, 10}), "Creates 3 files from 10 pages."},
        {0, organize::SplitRule::every(1), "Creates 0 files from 0 pages."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split_summary(c.pages, c.rule), c.expected) << c.expected;
}

}  // namespace
}  // namespace folionix::ui::dialogs
