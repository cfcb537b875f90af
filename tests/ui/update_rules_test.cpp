// The update check dialog's reading of version texts.
#include <gtest/gtest.h>

#include "ui/dialogs/update_rules.hpp"

namespace folionix::ui::dialogs {
namespace {

// The parts are compared as numbers: 0.10.10 is newer than 0.10.4 and 0.9.9 is older, though
// comparing the texts would say the opposite of both.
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
        {" v1.10.0\n", true},   {"1.2.3.", false},      {"0.18446744073709551616.0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(newer_release(c.latest, "0.10.4"), c.newer) << c.latest;
    EXPECT_EQ(shown_version("v0.11.0-rc1"), "0.11.0-rc1");
    EXPECT_EQ(parse_release_version("v1.2.3"), (std::array<unsigned long long, 3>{1, 2, 3}));
    // The largest 64-bit value itself still reads.
    EXPECT_EQ(parse_release_version("18446744073709551615.0.0"),
              (std::array<unsigned long long, 3>{18446744073709551615ull, 0, 0}));
}

TEST(UpdateVersions, DialogTextsFollowTheStateAndTheVersions) {
    constexpr std::string_view page = "https://example.org/releases";
    struct Case {
        UpdateStage stage;
        // The reason for the failure in the Failed stage, the latest version's text in Done.
        std::string_view detail;
        std::string_view headline;
        std::string_view note;
        bool offered;
    };
    // In Done, a version that can't be read, such as 1.2, gives the up-to-date headline and not an
    // error.
    const std::vector<Case> cases{
        {UpdateStage::NotRun, "", "No check has run yet.", "", false},
        {UpdateStage::Checking, "", "", "", false},
        {UpdateStage::Failed, "service off", "Couldn't check for updates: service off",
         "You have version 0.10.4. All releases are listed at https://example.org/releases.", false},
        {UpdateStage::Done, "v1.2.3", "Quib Pro 1.2.3 is available.",
         "You have version 0.10.4. Download the new version from its release page.", true},
        {UpdateStage::Done, "0.11.0-beta", "Quib Pro 0.11.0-beta is available.",
         "You have version 0.10.4. Download the new version from its release page.", true},
        {UpdateStage::Done, "0.10.4", "Quib Pro 0.10.4 is up to date.", "", false},
        {UpdateStage::Done, "1.2", "Quib Pro 0.10.4 is up to date.", "", false},
        {UpdateStage::Done, "1.2.3.4", "Quib Pro 0.10.4 is up to date.", "", false},
    };
    for (const Case& c : cases) {
        const UpdateView view = update_view(c.stage, c.detail, "0.10.4", page);
        EXPECT_EQ(view.headline, c.headline) << c.detail;
        EXPECT_EQ(view.note, c.note) << c.detail;
        EXPECT_EQ(view.strong, c.offered) << c.detail;
        // The page is offered with a newer version; after a failure its address stands in the note
        // while the offer stays empty.
        EXPECT_EQ(view.offer, c.offered ? std::optional<std::string>(page) : std::nullopt) << c.detail;
    }
}

}  // namespace
}  // namespace folionix::ui::dialogs
