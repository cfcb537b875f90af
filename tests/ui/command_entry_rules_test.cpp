/*
 * Checks the rules around running a command: why it is refused, which pages it acts on, what stays
 * selected afterwards, and which dialog or tool its id opens. The rules are called directly with
 * small tables of inputs, without a window or a real document. Page numbers are zero-based.
 * Refusals come back as English patterns with a placeholder and its value, apart from the copy
 * refusal, which is returned already translated.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "i18n/language.hpp"
#include "ui/commands/command_routes.hpp"
#include "ui/commands/command_rules.hpp"

namespace folionix::ui::commands {
namespace {

using engine::CommandCondition;
using engine::EditOp;
using K = CommandCondition::Kind;

TEST(CommandEntryRules, RefusalReasonsByCondition) {
    const RefusalContext home{false, std::nullopt};
    const RefusalContext tab{true, std::nullopt};
    const RefusalContext read_only{true, "locked.pdf"};
    struct Case {
        CommandCondition condition;
        RefusalContext context;
        Refusal refusal;
    };
    // The order of the checks shows in the rows. Without a document, page assembly asks for one
    // before security is mentioned, yet undo still says there is nothing to undo. A read-only name
    // replaces the reason that the Encrypted condition would otherwise give.
    const Case cases[] = {
        {{K::Always}, home, {"Open a document first", {}, {}, false}},
        {{K::AssemblePages}, home, {"Open a document first", {}, {}, false}},
        {{K::CanUndo}, home, {"Nothing to undo", {}, {}, false}},
        {{K::CanRedo}, tab, {"Nothing to redo", {}, {}, false}},
        {{K::AssemblePages}, tab, {"The document's security settings don't allow this change", {}, {}, false}},
        {{K::Copy}, tab, {"The document's security settings don't allow copying text and images", {}, {}, false}},
        {{K::PageMark, engine::PageMarkKind::Background}, tab,
         {"This document has no {kind} to change", "kind", "background", true}},
        {{K::Encrypted}, read_only, {"{name} is read-only", "name", "locked.pdf", false}},
        {{K::ChangeSecurity}, tab, {"This document isn't password-protected", {}, {}, false}},
        {{K::TwoPageView}, tab, {"Switch to two-page view first to show the cover page", {}, {}, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal_for(c.condition, c.context), c.refusal)
            << static_cast<int>(c.condition.kind);
    }
}

// The copy refusal comes back in the language shown, unlike the English entry of refusal_for.
TEST(CommandEntryRules, TheCopyRefusalIsInTheInterfacesLanguage) {
    // The language is static so that it outlives the calls made while it is current. Its catalogue
    // has one line: a tab, the English text, a tab, the translation and a newline. The English
    // must match the refusal exactly or the lookup finds nothing.
    static const i18n::Language test_language{
        "xx", "xx",
        "\tThe document's security settings don't allow copying text and images\tKopieren "
        "verboten\n",
        i18n::plural_one_other, false};
    i18n::set_current_language(test_language);
    // The text is fetched while the test language is current and compared after English is back,
    // so the second call can check the English wording.
    const std::string shown = copy_refused_reason();
    i18n::set_current_language(i18n::english());
    EXPECT_EQ(shown, "Kopieren verboten");
    EXPECT_EQ(copy_refused_reason(),
              "The document's security settings don't allow copying text and images");
}

TEST(CommandEntryRules, SelectionAfterPageEdits) {
    using P = SelectionAfterEdit::Pages;
    struct Case {
        EditOp op;
        std::uint64_t count_after;
        P pages;
        std::vector<std::uint64_t> selected;
    };
    // The count is the number of pages after the edit, which is what the clamping uses. Moving {1,
    // 1, 2} to 9 in a document of 5 is a run of two distinct pages, so it starts at 5 - 2 = 3. A
    // blank page inserted at 99 ends up last, at 6 - 1 = 5. Copies placed at 2 take 2 and 3, but
    // copies without a given place leave the selection alone.
    const Case cases[] = {
        {EditOp{EditOp::DeletePages{{1, 2}}}, 3, P::Clear, {}},
        // Pages 2 and 3 moved to the front are selected there.
        {EditOp{EditOp::MovePages{{1, 2}, 0}}, 5, P::Select, {0, 1}},
        // A target past the end keeps the moved run inside the document; repeats count once.
        {EditOp{EditOp::MovePages{{1, 1, 2}, 9}}, 5, P::Select, {3, 4}},
        {EditOp{EditOp::InsertBlankPage{99, 612, 792}}, 6, P::Select, {5}},
        {EditOp{EditOp::DuplicatePages{2, {0, 1}}}, 7, P::Select, {2, 3}},
        {EditOp{EditOp::DuplicatePages{std::nullopt, {0}}}, 6, P::Unchanged, {}},
        {EditOp{EditOp::RotatePages{{0}, 90}}, 5, P::Unchanged, {}},
    };
    for (const Case& c : cases) {
        const SelectionAfterEdit after = selection_after_edit(c.op, c.count_after);
        EXPECT_EQ(after.pages, c.pages) << engine::kind_name(c.op.kind());
        EXPECT_EQ(after.selected, c.selected) << engine::kind_name(c.op.kind());
    }
    EXPECT_TRUE(selection_after_edit(EditOp{EditOp::DeleteComment{{0, 1}}}, 1).clear_comment);
}

TEST(CommandEntryRules, TargetPagesAndMoveFailures) {
    // The current page is only a fallback: it is used when nothing is selected and is not added to
    // a selection that exists. The result is in ascending order.
    EXPECT_EQ(target_pages({}, 4), (std::vector<std::uint64_t>{4}));
    EXPECT_EQ(target_pages({3, 1, 2}, 4), (std::vector<std::uint64_t>{1, 2, 3}));
    // A known engine message gets its own sentence; any other text falls back to general advice,
    // so raw engine wording is not shown.
    EXPECT_EQ(move_failure_sentence("vertical text cannot be moved in a group"),
              "Vertical text cannot be moved with this selection.");
    EXPECT_EQ(move_failure_sentence("anything else"),
              "These objects could not be moved. Select them again and try a smaller move.");
}

TEST(CommandEntryRules, TabCyclePositions) {
    struct Case {
        std::optional<std::size_t> current;
        std::size_t tabs;
        bool combine;
        bool forward;
        std::optional<std::size_t> next;
    };
    // Positions 0 to tabs - 1 are the tabs, and the combine workspace, when open, is one more at
    // position tabs. With 3 tabs and combine there are 4 positions, so 3 steps forward to 0 and 0
    // steps back to 3. With no positions there is nowhere to go and the result is empty.
    const Case cases[] = {
        {2, 3, true, true, 3},            // last tab to the combine workspace
        {3, 3, true, true, 0},            // and round to the first tab
        {0, 3, true, false, 3},           // backwards from the first tab
        {std::nullopt, 2, false, true, 0},  // Home: forward to the first
        {std::nullopt, 2, true, false, 2},  // Home: backward to the last position
        {std::nullopt, 0, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cycle_position(c.current, c.tabs, c.combine, c.forward), c.next);
    }
}

TEST(CommandEntryRules, RoutesOfDialogAndToolCommands) {
    EXPECT_EQ(dialog_route("edit.background.update"),
              (DialogRoute{settings::Dialog::Marks,
                           static_cast<std::uint8_t>(settings::MarksKind::Background)}));
    // A dialog without variants has no second part, while the marks dialog needs one to know which
    // kind to show.
    EXPECT_EQ(dialog_route("help.about"), (DialogRoute{settings::Dialog::About, std::nullopt}));
    EXPECT_FALSE(dialog_route("page.rotate"));

    using T = settings::QuickTool::Kind;
    struct Case {
        std::string_view id;
        T kind;
        std::uint8_t sub;
    };
    for (const Case& c : {Case{"comment.cloud", T::Comment, 13}, Case{"comment.eraser", T::Comment, 18},
                          Case{"measure.area", T::Measure, 2}, Case{"sign.fill.initials", T::FillSign, 7},
                          Case{"sign.certify", T::Sign, 1}, Case{"redact.mark", T::Redact, 0}}) {
        const auto route = tool_route(c.id);
        ASSERT_TRUE(route) << c.id;
        EXPECT_EQ(route->tool.kind, c.kind) << c.id;
        EXPECT_EQ(route->tool.sub, c.sub) << c.id;
    }
    // Sharing a prefix with a tool is not enough to get a route, and ids are matched with their
    // case.
    EXPECT_FALSE(tool_route("comment.list"));
    EXPECT_FALSE(tool_route("measure.scale")) << "a setting of the measurement panel";
    EXPECT_FALSE(tool_route("Comment.note"));
}

}  // namespace
}  // namespace folionix::ui::commands
