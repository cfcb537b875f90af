/*
 * Holds the settings code to exact results for literal inputs, so a changed name, default, number
 * or message shows up as a failing comparison. The dialog, action and scale tests build their own
 * input and share no state. The comment-settings tests run in a fixture, because the default
 * author comes from environment variables of the process. The fixture clears those variables
 * before each test and restores them afterwards, so the result does not depend on who runs the
 * suite.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

#include <set>

#include "settings/comment_settings.hpp"
#include "settings/custom_action.hpp"
#include "settings/open_dialog.hpp"
#include "settings/ui_scale.hpp"

// The interface records that the settings store or parse: the open dialog, comment tools and
// styles, saved actions and the interface scale.
namespace folionix::settings {
namespace {

using nlohmann::json;

// Each open replaces the dialog before it with no close in between, so the second tab wins over
// the first. A closed dialog prints as an empty string.
TEST(DialogTest, OpeningOverwritesAndPrintsWithItsData) {
    OpenDialog dialog;
    EXPECT_FALSE(dialog.is_open());
    EXPECT_EQ(print_dialog(dialog), "");
    dialog.open(PropertiesTab::Description);
    dialog.open(PropertiesTab::Security);
    EXPECT_EQ(print_dialog(dialog), "Properties(Security)");
    EXPECT_EQ(print_dialog(dialog, true), "Properties(\n    Security,\n)");
    dialog.open(ExportKind::AllImages);
    EXPECT_EQ(print_dialog(dialog), "Export(AllImages)");
    dialog.open(Dialog::About);  // the data byte stays but is not printed
    EXPECT_EQ(print_dialog(dialog), "About");
    dialog.close();
    EXPECT_FALSE(dialog.is_open());
    EXPECT_EQ(printed_name(Dialog::CertificateViewer), "CertificateViewer");
    // The number is pinned beside the name, so renumbering the enumerators fails here even when
    // the printed names still match.
    EXPECT_EQ(static_cast<int>(Dialog::CertificateViewer), 45);
}

class CommentSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"USER", "USERNAME", "LOGNAME"}) {
            // The value is copied into a string before unsetenv, which may invalidate the pointer
            // from getenv.
            if (const char* v = ::getenv(name)) saved_.emplace_back(name, v);
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        // Removes what the test set first; a variable that was unset at the start has no entry in
        // saved_ and so stays unset.
        for (const char* name : {"USER", "USERNAME", "LOGNAME"}) ::unsetenv(name);
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(CommentSettingsTest, AuthorIsFirstUsableVariableKeptAsWritten) {
    EXPECT_EQ(CommentSettings::defaults().author, "Guest");
    ::setenv("USER", "   ", 1);
    ::setenv("USERNAME", "ann", 1);
    // A USER of blanks is passed over for USERNAME, and so is the lone byte FF below, which is not
    // valid UTF-8. Once USER is usable it wins again, with its outer blanks kept.
    EXPECT_EQ(CommentSettings::defaults().author, "ann");
    ::setenv("USER", "\xFF", 1);
    EXPECT_EQ(CommentSettings::defaults().author, "ann");
    ::setenv("USER", " bob ", 1);
    EXPECT_EQ(CommentSettings::defaults().author, " bob ");
}

TEST_F(CommentSettingsTest, DefaultsHoldOneStyleForEveryToolAndRememberTheFirstTools) {
    const auto settings = CommentSettings::defaults();
    ASSERT_EQ(settings.comment_styles.size(), 19u);
    std::set<CommentToolKind> tools;
    for (const auto& style : settings.comment_styles) {
        tools.insert(style.tool);
        EXPECT_FALSE(style.fill.has_value());
        EXPECT_EQ(style.opacity, 1.0);
    }
    // Nineteen styles with nineteen distinct tools rule out a duplicate, which the size check
    // alone would miss.
    EXPECT_EQ(tools.size(), 19u);
    EXPECT_EQ(settings.comment_styles.front().tool, CommentToolKind::Eraser);
    EXPECT_EQ(settings.comment_styles[9].tool, CommentToolKind::FreeText);
    EXPECT_EQ(settings.comment_styles[9].width, 0.0);
    EXPECT_EQ(settings.last_comment_tool,
              (std::array{CommentToolKind::Note, CommentToolKind::Highlight, CommentToolKind::Ink}));
    EXPECT_FALSE(settings.hide_empty_highlight_hover);
    EXPECT_EQ(tool_from_identifier("comment.callout"), CommentToolKind::Callout);
    EXPECT_EQ(tool_group(CommentToolKind::Callout), CommentToolGroup::Notes);
}

TEST(ReadActions, SkipsWhatItCannotReadAndKeepsTheRest) {
    const json stored = json::parse(R"([
        {"name": "No description", "steps": [["sanitize", "ignored"], ["add_watermark"]]},
        {"name": "Steps as text", "steps": "sanitize"},
        {"name": "Empty", "steps": [], "description": 5},
        {"steps": []},
        7,
        {"name": "Mixed", "description": "d", "extra": true, "steps": [
            "sanitize", [3], ["Sanitize"], ["set_title", "Report", "third"], ["run_javascript", 9]]}
    ])");
    const auto actions = actions::read_actions(stored);
    using actions::StepKind;
    // Of the six entries, the one with text for steps, the one without a name and the bare 7 are
    // dropped. A description of the wrong type does not cost "Empty" its place.
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].name, "No description");
    EXPECT_EQ(actions[0].description, "");
    EXPECT_EQ(actions[0].steps, (std::vector<actions::ActionStep>{{StepKind::Sanitize, ""},
                                                                   {StepKind::AddWatermark, ""}}));
    EXPECT_EQ(actions[1].name, "Empty");
    EXPECT_TRUE(actions[1].steps.empty());
    EXPECT_EQ(actions[2].description, "d");
    // Five steps shrink to two: a step must be an array that starts with a known name in exact
    // case. The third element of set_title is ignored, and the number 9 leaves run_javascript with
    // empty text.
    EXPECT_EQ(actions[2].steps, (std::vector<actions::ActionStep>{{StepKind::SetTitle, "Report"},
                                                                   {StepKind::RunJavascript, ""}}));
    for (const auto& a : actions) EXPECT_FALSE(a.built_in);
}

TEST(ReadActions, EveryStepNameRoundTrips) {
    // The cast relies on the kinds being numbered from 0 without gaps; a kind numbered 12 or
    // higher needs a larger bound to be covered.
    for (int i = 0; i < 12; ++i) {
        const auto kind = static_cast<actions::StepKind>(i);
        EXPECT_EQ(actions::step_kind_from_name(actions::step_name(kind)), kind);
    }
    EXPECT_EQ(actions::step_kind_from_name("RECOGNIZE_TEXT"), std::nullopt);
}

TEST(UiScale, ParsesAutoAndPercentagesWithinRange) {
    // Both limits are inclusive, and a doubled percent sign is accepted. These fractions are exact
    // in binary, so comparing floats for equality is sound.
    const std::pair<const char*, float> good[] = {
        {" 150% ", 1.5f}, {"150%%", 1.5f}, {"50", 0.5f}, {"300", 3.0f}, {"+100", 1.0f},
        {"\xC2\xA0" "200 %", 2.0f},  // no-break space and a space before the sign
    };
    for (const auto& [text, fraction] : good) {
        auto scale = parse_ui_scale(text);
        ASSERT_TRUE(scale) << text;
        EXPECT_EQ(std::get<float>(*scale), fraction) << text;
    }
    EXPECT_EQ(parse_ui_scale("AUTO"), UiScale(AutomaticScale{}));

    // "inf" and "nan" are read as numbers, so they fail on the range and not on the format.
    // Comparisons with nan are false, so a check for below 50 or above 300 alone would let it
    // through. The format message quotes the text trimmed but with its sign.
    const std::pair<const char*, const char*> bad[] = {
        {"49", "ui-scale must be between 50% and 300%"},
        {"301", "ui-scale must be between 50% and 300%"},
        {"inf", "ui-scale must be between 50% and 300%"},
        {"nan", "ui-scale must be between 50% and 300%"},
        {" large% ", "ui-scale must be auto or a percentage, not large%"},
        {"", "ui-scale must be auto or a percentage, not "},
        {"autos", "ui-scale must be auto or a percentage, not autos"},
    };
    for (const auto& [text, message] : bad) {
        auto scale = parse_ui_scale(text);
        ASSERT_FALSE(scale) << text;
        EXPECT_EQ(scale.error(), message);
    }
}

}  // namespace
}  // namespace folionix::settings
