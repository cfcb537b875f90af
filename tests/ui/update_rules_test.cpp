// The update check dialog's reading of version texts.
#include <gtest/gtest.h>

#include "ui/dialogs/update_rules.hpp"

namespace folionix::ui::dialogs {
namespace {

TEST(UpdateVersions, ReadThreeNumbersAndCompareThemInOrder) {
    struct Case {
        std::string_view latest;
        bool newer;
    };
    const std::vector<Case> cases{
        {"v1.2.3", true},       {"0.10.4", false},     {"0.9.9", false},
        {"1.2", false},         {"1.2.3.4", false},    {"0.11.0-rc1", true},
        {"VV0.10.5+build", true}, {"0.10.x", false},   {"", false},
        {"0.10.10", true},      {"-1.0.0", false},     {"1..3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(newer_release(c.latest, "0.10.4"), c.newer) << c.latest;
    EXPECT_EQ(shown_version("v0.11.0-rc1"), "0.11.0-rc1");
    EXPECT_EQ(parse_version("v1.2.3"), (std::array<unsigned long long, 3>{1, 2, 3}));
}

}  // namespace
}  // namespace folionix::ui::dialogs
