/*
 * Runs the initial-view choice widgets through simulated toolkit frames and checks both what they
 * show and what they write into the bound value. Each test keeps that value in a local variable
 * and redraws it through one lambda. A click needs the id of a widget found by its label, so a
 * plain frame is drawn before the first click.
 */
#include "ui/dialogs/initial_view_choices.hpp"

#include <array>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "toolkit_frames.hpp"

namespace folionix::ui::dialogs {
namespace {

using Kind = folionix::organize::Magnification::Kind;
using InitialViewChoices = testing_frames::ToolkitFrames;

const std::array<MagnificationEntry, 6> kNamed = {{{Kind::Default, "Default"},
                                                   {Kind::ActualSize, "Actual Size"},
                                                   {Kind::FitPage, "Fit Page"},
                                                   {Kind::FitWidth, "Fit Width"},
                                                   {Kind::FitHeight, "Fit Height"},
                                                   {Kind::FitVisible, "Fit Visible"}}};

TEST_F(InitialViewChoices, TheBoundMagnificationIsShownAndOnlyAnotherRowIsStored) {
    folionix::organize::Magnification bound{Kind::Percent, 125};
    bool edited = false;
    // The toolkit's edit mark is the last item's: the 200% row, drawn last, shows it.
    const auto draw = [&] {
        magnification_choices(kNamed, bound);
        // Must be read inside the draw function, straight after the rows, because the toolkit
        // answers for the most recent item only.
        edited = ImGui::IsItemEdited();
    };
    frame(draw);
    EXPECT_TRUE(only("125%").selected.value_or(false));
    for (const MagnificationEntry& named : kNamed)
        EXPECT_FALSE(only(named.label).selected.value_or(false)) << named.label;

    // Clicking the chosen row must leave both kind and number as they were.
    frame(draw, {{WidgetAction::Click, only("125%").id}});  // already chosen
    EXPECT_EQ(bound, (folionix::organize::Magnification{Kind::Percent, 125}));

    bound = {Kind::Percent, 110};  // not one of the steps: nothing is shown chosen
    frame(draw);
    for (const std::string label : {"50%", "75%", "125%", "150%", "200%"})
        EXPECT_FALSE(only(label).selected.value_or(false)) << label;
    // With no row chosen, a click on a named one still takes effect; only the kind is compared,
    // since the number plays no part in this check.
    frame(draw, {{WidgetAction::Click, only("Fit Page").id}});
    EXPECT_EQ(bound.kind, Kind::FitPage);
    frame(draw, {{WidgetAction::Click, only("200%").id}});
    EXPECT_EQ(bound, (folionix::organize::Magnification{Kind::Percent, 200}));
    EXPECT_TRUE(edited);
    // The second click stores nothing new, so the edit mark must stay off; otherwise a form would
    // count as changed without a change.
    frame(draw, {{WidgetAction::Click, only("200%").id}});
    EXPECT_FALSE(edited);
}

TEST_F(InitialViewChoices, TheWindowTitleShowsTheFileNameOrTheDocumentTitle) {
    // One flag backs both choices: false is the file name, true the document title, so choosing
    // one clears the other.
    bool title = false;
    const auto draw = [&] { title_display_choice(title); };
    frame(draw);
    EXPECT_EQ(only("File Name").toggled, Toggled::True);
    EXPECT_EQ(only("Document Title").toggled, Toggled::False);
    frame(draw, {{WidgetAction::Click, only("Document Title").id}});
    EXPECT_TRUE(title);
    frame(draw, {{WidgetAction::Click, only("File Name").id}});
    EXPECT_FALSE(title);
}

}  // namespace
}  // namespace folionix::ui::dialogs
