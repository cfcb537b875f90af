/*
 * Checks records behind the interface: which measuring state survives a reset, how states are
 * printed, how lists are split and how files are read in one go. The printed names are compared
 * character by character, so renaming a state shows up here. The file reading test uses paths
 * relative to the project's top folder and has to be run from there.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>

#include "ui/automation/printed_names.hpp"
#include "ui/canvas/tools/measure_session.hpp"
#include "ui/records/record_helpers.hpp"

namespace folionix::ui {
namespace {

TEST(MeasureToolTest, ResetKeepsSettings) {
    measure::MeasureTool tool;
    EXPECT_EQ(tool.viewport_name, "Drawing scale");
    EXPECT_EQ(tool.viewport_rect, (std::array<double, 4>{0, 0, 100, 100}));
    tool.unit = "mm";
    tool.decimals = 1;
    tool.snap.sensitivity = 12;
    tool.active_page = 3;
    tool.points.push_back({1, 2});
    tool.readout = annot::measure::MeasureResult{};
    // Reset ends the measurement but not the setup: points, readout and active page go, while
    // unit, decimals and snap sensitivity stay for the next one.
    tool.reset();
    EXPECT_EQ(tool.unit, "mm");
    EXPECT_EQ(tool.decimals, 1);
    EXPECT_EQ(tool.snap.sensitivity, 12);
    EXPECT_FALSE(tool.active_page || tool.readout || tool.page_scale);
    EXPECT_TRUE(tool.points.empty());
}

TEST(PrintedNames, StatesPrintTheirExactNames) {
    EXPECT_EQ(printed_name(LeftPanel{}), "AllTools");
    EXPECT_EQ(printed_name(LeftPanel{"redact"}), "Tool(\"redact\")");
    EXPECT_EQ(printed_name(LeftPanel{"a\"b\\"}), "Tool(\"a\\\"b\\\\\")");
    EXPECT_EQ(printed_name(PageSpread::TwoUp), "TwoUp");
    EXPECT_EQ(printed_name(ViewFit::None), "None");
    EXPECT_EQ(printed_name(FieldKindName::Unknown), "Unknown");
    EXPECT_EQ(workspace_mode_name(0), "AllTools");
    EXPECT_EQ(workspace_mode_name(4), "Sign");
    EXPECT_EQ(side_panel_name(10), "Compare");
    EXPECT_EQ(debug_print(PageImageState{ImageReady{0, 612, 792}}),
              "Ready { page: 0, width: 612, height: 792 }");
    EXPECT_EQ(debug_print(PageImageState{ImageFailed{"bad \"page\""}}),
              "Failed(\"bad \\\"page\\\"\")");
    EXPECT_EQ(debug_print(PageImageState{}), "None");
}

TEST(SplitTrimmed, DropsBlankPiecesAndUnicodeSpaces) {
    // The no-break space and the em space are trimmed like ordinary blanks, and pieces left empty,
    // such as the one between the two commas, are dropped.
    EXPECT_EQ(split_trimmed(" a ,, \u00A0b\u2003, ", ","), (std::vector<std::string>{"a", "b"}));
    // The separator is matched as a whole string.
    EXPECT_EQ(split_trimmed("x; y", "; "), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(split_trimmed("", ",").empty());
}

TEST(ReadAll, StopsAtFirstUnreadableFile) {
    auto ok = files::read_all({"tests/ui/CMakeLists.txt"});
    ASSERT_TRUE(ok);
    // The name is the last part of the path, while the error below gives the path as it was passed
    // in.
    EXPECT_EQ((*ok)[0].name, "CMakeLists.txt");
    EXPECT_FALSE((*ok)[0].bytes.empty());
    auto bad = files::read_all({"tests/ui/CMakeLists.txt", "tests/ui/missing.png"});
    // One unreadable file fails the whole call, so the file read before it isn't returned.
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "Couldn't read tests/ui/missing.png: No such file or directory");
    // Start-up refuses image files past its limit before reading them.
    auto big = files::read_all({"tests/ui/CMakeLists.txt"}, 10);
    ASSERT_FALSE(big);
    EXPECT_TRUE(big.error().starts_with("Couldn't read tests/ui/CMakeLists.txt: ")) << big.error();
}

}  // namespace
}  // namespace folionix::ui
