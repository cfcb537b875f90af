// The rules of the field-properties and Duplicate Field dialogs: offered tabs, the comb and
// rotation rules, format examples, the action draft and the duplicate's pages.
#include <gtest/gtest.h>

#include <variant>

#include "ui/field_props/field_rules.hpp"

namespace folionix::ui::field_props {
namespace {

namespace af = folionix::forms;

// The numbers are tab indices in the order shown. A signature field skips 3 to 6, a check box adds
// 3, and a dropdown gets the full run from 0 to 7.
TEST(FieldDialogRules, TabsFollowTheFieldKind) {
    EXPECT_EQ(offered_tabs(kSignature), (std::vector<std::uint8_t>{0, 1, 2, 7}));
    EXPECT_EQ(offered_tabs(kCheckBox), (std::vector<std::uint8_t>{0, 1, 2, 3, 7}));
    EXPECT_EQ(offered_tabs(kDropdown), (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(dialog_title(kListBox), "List Box Properties");
}

// For an inverted box, unticking sets the bit and ticking clears it. The sort flag is a plain one,
// set in between to show that each call leaves the other bit alone.
TEST(FieldDialogRules, InvertedFlagBoxesTickWhileTheBitIsClear) {
    std::uint32_t flags = 0;
    EXPECT_TRUE(flag_ticked(flags, kDoNotSpellCheckFlag, true));
    set_flag(flags, kDoNotSpellCheckFlag, true, false);
    EXPECT_EQ(flags, kDoNotSpellCheckFlag);
    set_flag(flags, kSortFlag, false, true);
    set_flag(flags, kDoNotSpellCheckFlag, true, true);
    EXPECT_EQ(flags, kSortFlag);
}

TEST(FieldDialogRules, CombTurnsMultiLineOffAndSetsALimit) {
    FieldPropsState d;
    d.multi_line = true;
    // A comb rules out the password and file selection bits, which are cleared. The sort bit has
    // no part in the rule and must survive.
    d.flags = kCombFlag | kPasswordFlag | kFileSelectFlag | kSortFlag;
    apply_comb_rules(d);
    EXPECT_FALSE(d.multi_line);
    EXPECT_TRUE(d.limit_length);
    EXPECT_EQ(d.max_length, 10u);
    EXPECT_EQ(d.flags, kCombFlag | kSortFlag);
    d.max_length = 4;
    apply_comb_rules(d);
    EXPECT_EQ(d.max_length, 4u) << "a limit already set stays";
}

// The rectangle is left, bottom, width and height. Its centre is (50 + 100/2, 60 + 20/2) = (100,
// 70). With the sides swapped to 20 by 100, the corner moves to (100 - 10, 70 - 50) = (90, 20).
TEST(FieldDialogRules, AQuarterTurnTurnsTheRectangleAboutItsCentre) {
    FieldPropsState d;
    d.rect = {50, 60, 100, 20};
    set_rotation(d, 90);
    EXPECT_EQ(d.rect, (std::array<double, 4>{90, 20, 20, 100}));
    // What counts is the change from the present rotation: 90 to 270 is a half turn, so the sides
    // are not swapped again.
    set_rotation(d, 270);
    EXPECT_EQ(d.rect, (std::array<double, 4>{90, 20, 20, 100})) << "a half turn keeps the box";
    EXPECT_EQ(d.rotation, 270);
}

// Adding an item empties the draft, while a draft of nothing but blanks stays and adds no item.
// The same text may be added twice, and it serves as both export value and display.
TEST(FieldDialogRules, ItemsAreTrimmedAndBlankDraftsLeftInTheBox) {
    FieldPropsState d;
    d.item_draft = "  Red ";
    add_item(d);
    EXPECT_TRUE(d.item_draft.empty());
    d.item_draft = " \t";
    add_item(d);
    EXPECT_EQ(d.item_draft, " \t");
    d.item_draft = "Red";
    add_item(d);
    const folionix::forms::ChoiceOption red{"Red", "Red"};
    EXPECT_EQ(d.items, (std::vector<folionix::forms::ChoiceOption>{red, red}));
}

TEST(FieldDialogRules, ExampleLineShowsTheSampleThroughTheFormat) {
    EXPECT_EQ(format_example(category_default(1)), "-1,234.50");
    EXPECT_EQ(format_example(af::SpecialFormat{2}), "(555) 123-4567");
    EXPECT_EQ(format_example(af::SpecialFormat{1}), "12345-6789");
    EXPECT_EQ(format_example(af::SpecialFormat{3}), "123-45-6789");
    EXPECT_EQ(format_example(af::SpecialFormat{0}), "123456789") << "too long for a zip code";
    // Without a format, and for a mask, there is no example at all, which differs from an example
    // left unformatted like the zip code above.
    EXPECT_FALSE(format_example(af::NoFormat{}));
    EXPECT_FALSE(format_example(af::MaskFormat{"999-999"}));
    EXPECT_EQ(format_category(af::MaskFormat{"9"}), 5);
    EXPECT_EQ(category_default(3), af::FieldFormat(af::DateFormat{"mm/dd/yyyy"}));
}

// Ticking the range again starts from 0 to 100 and does not bring back the range that was cleared,
// here one without a minimum.
TEST(FieldDialogRules, RangeAndCalculationChoicesStartFresh) {
    FieldPropsState d;
    set_range_checked(d, true);
    EXPECT_EQ(d.range, (af::RangeCheck{0.0, 100.0}));
    d.range->min.reset();
    set_range_checked(d, false);
    set_range_checked(d, true);
    EXPECT_EQ(d.range, (af::RangeCheck{0.0, 100.0}));

    set_calculation_kind(d, 1);
    EXPECT_EQ(d.calculation, af::Calculation(af::SimpleCalculation{af::CalcOp::Sum, {}}));
    std::get<af::SimpleCalculation>(d.calculation).fields.push_back("a");
    // Choosing the kind already in force must not reset it, or the fields picked so far would be
    // lost.
    set_calculation_kind(d, 1);
    EXPECT_EQ(std::get<af::SimpleCalculation>(d.calculation).fields.size(), 1u);
}

TEST(FieldDialogRules, ActionDraftsParseOrSayWhatIsMissing) {
    struct Case {
        std::uint8_t kind;
        std::string text;
        std::variant<af::FieldAction, std::string> want;
    };
    using A = af::FieldAction;
    // Script text is kept exactly, blanks included, while addresses and names are trimmed. Page
    // numbers are typed from 1 and stored from 0, so "+5" gives 4, and a number too large to hold
    // is refused. For kinds 5 and 6 a lone comma counts as an empty list of names, but a blank
    // text is refused. Kind 8, past the last one, is refused as well.
    const Case cases[] = {
        {0, " app.alert(1) ", A{af::JavaScriptFieldAction{" app.alert(1) "}}},
        {1, "  https://example.com/a ", A{af::UriFieldAction{"https://example.com/a"}}},
        {1, "   ", std::string("Enter a URL")},
        {2, " a, ,b ", A{af::ResetFormFieldAction{{"a", "b"}}}},
        {2, "", A{af::ResetFormFieldAction{{}}}},
        {3, " ", A{af::NamedFieldAction{"Print"}}},
        {3, "NextPage", A{af::NamedFieldAction{"NextPage"}}},
        {4, "+5", A{af::GoToPageFieldAction{4}}},
        {4, "1", A{af::GoToPageFieldAction{0}}},
        {4, "0", std::string("Enter a page number")},
        {4, "-3", std::string("Enter a page number")},
        {4, "x", std::string("Enter a page number")},
        {4, "", std::string("Enter a page number")},
        {5, "a,b", A{af::ShowHideFieldAction{{"a", "b"}, false}}},
        {6, " c ", A{af::ShowHideFieldAction{{"c"}, true}}},
        {6, " , ", A{af::ShowHideFieldAction{{}, true}}},
        {5, ",", A{af::ShowHideFieldAction{{}, false}}},
        {5, "  ", std::string("Enter the field names")},
        {7, "mailto:forms@example.com", A{af::SubmitFormFieldAction{"mailto:forms@example.com"}}},
        {4, " 12 ", A{af::GoToPageFieldAction{11}}},
        {4, "1.5", std::string("Enter a page number")},
        {4, "+", std::string("Enter a page number")},
        {4, "99999999999999999999", std::string("Enter a page number")},
        {0, "\n x \n", A{af::JavaScriptFieldAction{"\n x \n"}}},
        {8, "https://example.com", std::string("Enter the field names")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.kind) << " '" << c.text << "'");
        const auto got = parse_action(ActionDraft{0, c.kind, c.text});
        // The alternative held by the expected value decides the check: an action must come back
        // equal, a string must be the exact message.
        if (const auto* want = std::get_if<A>(&c.want)) {
            ASSERT_TRUE(got) << got.error();
            EXPECT_EQ(*got, *want);
        } else {
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error(), std::get<std::string>(c.want));
        }
    }
}

// Addresses other viewers would run or open locally never become links or submit targets.
TEST(FieldDialogRules, UnsafeAddressesAreRefusedWithAReason) {
    // The last address has an accepted scheme but nothing after it, so checking the scheme alone
    // is not enough.
    for (const char* address :
         {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,x", "https://"}) {
        // Kind 1 opens a link and kind 7 submits the form; both must refuse the same addresses.
        for (std::uint8_t kind : {std::uint8_t{1}, std::uint8_t{7}}) {
            SCOPED_TRACE(address);
            const auto got = parse_action(ActionDraft{0, kind, address});
            ASSERT_FALSE(got);
            EXPECT_TRUE(got.error().starts_with("This address can't be used because"))
                << got.error();
        }
    }
}

// There is one action per trigger. The action for trigger 2 is added second but listed first, and
// the second draft for trigger 5 replaces "Print" with "LastPage".
TEST(FieldDialogRules, AddingAnActionReplacesItsTriggerAndKeepsTriggerOrder) {
    FieldPropsState d;
    d.action_draft = {5, 3, "Print"};  // On Blur
    add_draft_action(d);
    d.action_draft = {2, 3, "NextPage"};  // Mouse Enter
    add_draft_action(d);
    d.action_draft = {5, 3, "LastPage"};
    add_draft_action(d);
    ASSERT_EQ(d.actions.size(), 2u);
    EXPECT_EQ(d.actions[0].trigger, af::ActionTrigger::MouseEnter);
    EXPECT_EQ(d.actions[1].action, af::FieldAction{af::NamedFieldAction{"LastPage"}});
    EXPECT_TRUE(d.action_draft.text.empty());
    EXPECT_EQ(d.action_draft.trigger, 5) << "trigger and kind stay for the next action";

    // A refused draft stays in the box with its text, and the list of actions is untouched.
    d.action_draft = {0, 4, "x"};
    add_draft_action(d);
    EXPECT_EQ(action_error_text(d), "Enter a page number");
    EXPECT_EQ(d.action_draft.text, "x");
    EXPECT_EQ(d.actions.size(), 2u);
    d.action_draft.trigger = 1;
    EXPECT_EQ(action_error_text(d), "Enter a page number") << "the value is still refused";
    add_draft_action(d);
    // The message is tied to the text that was refused, so editing the text hides it before
    // another attempt is made.
    d.action_draft.text = "x3";
    EXPECT_FALSE(action_error_text(d)) << "the message speaks of the refused text only";
    d.action_draft.text = "3";
    add_draft_action(d);
    EXPECT_FALSE(action_error_text(d));
    // The third action belongs to trigger 1, which had none, so it is added and replaces nothing.
    EXPECT_EQ(d.actions.size(), 3u);
}

// Just the part after the last dot is replaced; a name without a dot is replaced whole.
TEST(FieldDialogRules, RenamingKeepsTheParentPart) {
    EXPECT_EQ(renamed_full_name("order.item", "line"), "order.line");
    EXPECT_EQ(renamed_full_name("a.b.c", "d"), "a.b.d");
    EXPECT_EQ(renamed_full_name("top", "other"), "other");
}

// A request holds the name, the first and last page counted from 1, and the choice of all pages.
// The page lists count from 0, so pages 1 to 5 become 0 to 4.
TEST(DuplicateField, PagesFollowTheChoiceWithinTheDocument) {
    DuplicateFieldRequest request{"Total", 1, 5, true};
    EXPECT_EQ(duplicate_pages(request, 5), (engine::PageList{0, 1, 2, 3, 4}));
    request.all_pages = false;
    // Clamping raises the end from 2 to 3 and leaves the start, so one page remains: page 3, index
    // 2.
    request.from = 3;
    request.to = 2;
    clamp_duplicate(request, 5);
    EXPECT_EQ(request.to, 3u) << "the end never comes before the start";
    EXPECT_EQ(duplicate_pages(request, 5), (engine::PageList{2}));
    request = {"Total", 9, 12, false};
    // Even with a page count of 0 both ends settle at 1, never 0, so the step down to an index
    // starting at 0 cannot wrap around.
    clamp_duplicate(request, 0);
    EXPECT_EQ(request.from, 1u);
    EXPECT_EQ(request.to, 1u);
    const engine::EditOp edit = duplicate_edit(request, 0);
    const auto& op = std::get<engine::EditOp::DuplicateField>(edit.data);
    EXPECT_EQ(op.name, "Total");
    EXPECT_EQ(op.pages, (engine::PageList{0}));
}

}  // namespace
}  // namespace folionix::ui::field_props
