/*
 * Checks small list-processing steps that sit between the user interface and the document:
 * filtering, matching by name, and turning form input into edits. Most tests run a hand-made list
 * through one function and compare the whole result, so order counts as much as content. Results
 * follow the order of a particular input, which differs from function to function. The last two
 * tests expect edits for real changes alone, with unchanged input producing none.
 */
#include <gtest/gtest.h>

#include <expected>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "organize/info_entries.hpp"
#include "forms/field.hpp"
#include "ui/canvas/name_lookups.hpp"
#include "ui/combine/in_both.hpp"
#include "ui/combine/selected_pages.hpp"
#include "ui/comments/review_history.hpp"
#include "ui/dialogs/metadata_changes.hpp"
#include "ui/forms/widget_moves.hpp"
#include "ui/shortcuts/shortcut_rows.hpp"

namespace folionix::ui {
namespace {

TEST(SelectedPages, SelectedEntriesInListOrderWithTheirParsedPageCount) {
    // Stands in for the page-selection parser: "all", "1-N" or nothing parseable.
    auto parse = [](std::string_view text,
                    std::uint64_t pages) -> std::expected<std::vector<std::uint64_t>, std::string> {
        // The vector holds zeros, not 0 to N - 1, so a result of pages 0, 1, 2 shows that the
        // parsed list's size is used and not its values.
        if (text == "all")
            return std::vector<std::uint64_t>(pages);
        if (text == "first two")
            return std::vector<std::uint64_t>{0, 1};
        return std::unexpected("Invalid page range");
    };
    // Each entry is an id, the typed page text and the page count. Entry 9 is not selected, the
    // text of 4 does not parse, and 8 has no pages, so 7 and 3 remain, in list order and not in
    // the set's ascending order.
    const std::vector<combine::SelectionEntry> list{
        {7, "first two", 10}, {3, "all", 3}, {9, "all", 4}, {4, "1-x", 5}, {8, "all", 0}};
    const auto pages = combine::selected_pages(list, {3, 4, 7, 8}, parse);
    using P = std::pair<std::uint64_t, std::uint64_t>;
    EXPECT_EQ(pages, (std::vector<P>{{7, 0}, {7, 1}, {3, 0}, {3, 1}, {3, 2}}));
}

TEST(PositionsOf, FirstEntryOfEachNameInTheNamesOrderUnknownNamesSkipped) {
    // A type local to the test works because the function reaches names solely through the name_of
    // callable.
    struct Entry {
        std::string name;
    };
    // The empty name at index 3 is matched like any other name, not treated as missing.
    const std::vector<Entry> table{{"b"}, {"a"}, {"b"}, {""}, {"c"}};
    const auto name_of = [](const Entry& e) -> const std::string& { return e.name; };
    struct Case {
        std::vector<std::string> names;
        std::vector<std::size_t> positions;
    };
    const Case cases[] = {
        {{"c", "a"}, {4, 1}},       // the names' order, not the table's
        {{"b"}, {0}},               // the first of two entries with the name
        {{"zz", "a", "B"}, {1}},    // unknown names skipped; case matters
        {{"a", "a"}, {1, 1}},       // a name listed twice
        {{""}, {3}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvas::positions_of(c.names, table, name_of), c.positions);
    }
    EXPECT_TRUE(canvas::positions_of(cases[0].names, std::vector<Entry>(), name_of).empty());
}

TEST(InBoth, ListItemsInListOrderThatBothSetsHold) {
    const std::vector<std::uint64_t> list{5, 1, 9, 3, 7};
    struct Case {
        std::set<std::uint64_t> first, second;
        std::vector<std::uint64_t> out;
    };
    // In the first case 5 and 9 are in both sets, 1 and 3 are in the first alone, and 7 is in
    // neither. The list has 5 before 9, so the result is 5, 9.
    const Case cases[] = {
        {{1, 3, 5, 9}, {9, 5, 4}, {5, 9}},  // list order, not the sets' order
        {{1, 3}, {7, 9}, {}},               // disjoint
        {{4, 8}, {4, 8}, {}},               // in both sets but not in the list
        {{}, {1, 5}, {}},
        {{1, 3, 5, 7, 9}, {1, 3, 5, 7, 9}, {5, 1, 9, 3, 7}},
    };
    for (const Case& c : cases) EXPECT_EQ(combine::in_both(list, c.first, c.second), c.out);
}

// A field matches when its name equals a given name or continues it with a dot. That dot keeps
// "formal" and "ab" from counting as children of "form" and "a".
TEST(FieldOrDescendant, FirstFieldInFieldOrderThatIsANameOrBelowOne) {
    std::vector<folionix::forms::Field> fields;
    for (const char* name : {"formal", "form.name", "b.c", "a", "form", "ab"}) {
        folionix::forms::Field field;
        // The match reads name, which holds the whole dotted path here; the widget moves below are
        // matched through full_name.
        field.name = name;
        fields.push_back(field);
    }
    struct Case {
        std::vector<std::string> names;
        std::optional<std::string> found;
    };
    // The order of the fields decides: for "a" and "b", the field "b.c" stands before "a" and is
    // returned. The match goes downwards only, so "form.name.x" does not find its parent
    // "form.name".
    const Case cases[] = {
        {{"form"}, "form.name"},      // below "form" comes first; "formal" is not below it
        {{"a", "b"}, "b.c"},          // the first matching field, not the first name's
        {{"ab"}, "ab"},               // "ab" is not below "a"
        {{"form.name"}, "form.name"},
        {{"form.name.x", "c", "for"}, std::nullopt},
        {{"b.c."}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The message must not read names[0] when the case has no names.
        EXPECT_EQ(canvas::field_or_descendant(fields, c.names), c.found)
            << (c.names.empty() ? "" : c.names[0]);
    }
    EXPECT_EQ(canvas::field_or_descendant({}, cases[0].names), std::nullopt);
}

TEST(ReviewHistory, StatedRepliesToThisCommentInListOrder) {
    using comments::CommentView;
    // Arguments are id, replied-to id, state, author and text. The modification date stays unset.
    auto view = [](std::optional<std::string> id, std::optional<std::string> to,
                   std::optional<std::string> state, std::optional<std::string> author,
                   std::optional<std::string> text) {
        CommentView v;
        v.id = std::move(id);
        v.in_reply_to = std::move(to);
        v.state = std::move(state);
        v.author = std::move(author);
        v.text = std::move(text);
        return v;
    };
    const std::vector<CommentView> list{
        view("c1", std::nullopt, std::nullopt, "Ann", "note"),
        view("r1", "c1", "Accepted", "Bob", "ok"),
        view("r2", "c1", std::nullopt, "Cy", "plain reply"),
        view("r3", "c2", "Rejected", "Dee", std::nullopt),
        view("r4", "c1", "Completed", std::nullopt, std::nullopt),
    };
    // The list is const, so a copy receives the one date. Of the replies, r2 has no state and r3
    // answers another comment, which leaves r1 and r4; the author, text and date that r4 lacks
    // become empty strings.
    std::vector<CommentView> dated = list;
    dated[1].modified = "D:20240101120000Z";
    EXPECT_EQ(comments::review_history(dated, dated[0]),
              (std::vector<comments::ReviewStep>{{"Accepted", "Bob", "ok", "D:20240101120000Z"},
                                                 {"Completed", "", "", ""}}));
    // A comment without an id has no history, even though replies name no id either.
    EXPECT_TRUE(comments::review_history(list, view(std::nullopt, {}, {}, {}, {})).empty());
}

// The row builder is generic: an entry type needs a label and an optional shortcut.
struct LabelledShortcut {
    std::string label;
    std::optional<engine::Shortcut> shortcut;
};

// The flags after the key are Ctrl, Shift and a third one that is also shown as Ctrl. With the
// first and third both set, "B" still gets a single "Ctrl+". The whole run of ellipses at the end
// of a label goes, while one in the middle stays.
TEST(ShortcutRows, SkipsEntriesWithoutShortcutAndTrailingEllipses) {
    const std::vector<LabelledShortcut> entries{
        {"Open\u2026", engine::Shortcut{"O", true}},
        {"No key", std::nullopt},
        {"Save as\u2026\u2026", engine::Shortcut{"S", true, true}},
        {"Go\u2026to page", engine::Shortcut{"G", false, false, true}},
        {"Next", engine::Shortcut{"Tab"}},
        {"Both", engine::Shortcut{"B", true, false, true}},
    };
    EXPECT_EQ(shortcut_rows(entries), (std::vector<ShortcutRow>{{"Ctrl+O", "Open"},
                                                                {"Ctrl+Shift+S", "Save as"},
                                                                {"Ctrl+G", "Go\u2026to page"},
                                                                {"Tab", "Next"},
                                                                {"Ctrl+B", "Both"}}));
}

TEST(WidgetMoves, OnlyRealMovesOfExistingWidgetsBecomeRectangleChanges) {
    forms::Field field;
    field.full_name = "form.a";
    field.widgets.resize(2);
    field.widgets[1].rect = {10, 10, 50, 30};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The tolerance lies between the two near misses: a difference of 0.0000005 is ignored and one
    // of 0.00001 counts. Comparisons with NaN are false, so a test written as "difference greater
    // than tolerance" skips it, while the negated form would let it through.
    const std::vector<forms::WidgetMove> moves{
        {"form.a", 1, {10, 10, 50.0000005, 30}},  // within the tolerance on every side
        {"form.a", 2, {0, 0, 1, 1}},              // index equal to the widget count
        {std::nullopt, 0, {0, 0, 1, 1}},          // no field name
        {"form.b", 0, {0, 0, 1, 1}},              // no such field
        {"form.a", 1, {10, 10, nan, 30}},         // NaN never counts as a move
        {"form.a", 1, {10, 10, 50, 30.00001}},    // one side moved
    };
    const auto edits = forms::widget_moves(moves, {field});
    // Stops here on a wrong count, because the next line indexes the first edit.
    ASSERT_EQ(edits.size(), 1u);
    const auto& change = std::get<engine::EditOp::ChangeFieldProperties>(edits[0].data);
    EXPECT_EQ(change.name, "form.a");
    EXPECT_EQ(change.patch->widget, 1u);
    EXPECT_EQ(change.patch->rect, (engine::Rect{10, 10, 50, 30.00001}));
    // Only the widget's rectangle changes.
    EXPECT_FALSE(change.patch->name || change.patch->tooltip || change.patch->max_length ||
                 change.patch->default_value);
    EXPECT_TRUE(change.patch->flag_changes.empty());
}

TEST(MetadataChanges, TrimmedComparisonButTextAsTyped) {
    cos::Document doc = cos::Document::new_document();
    ASSERT_TRUE(organize::set_info_entry(doc, "Title", cos::Object::string("Report")));
    ASSERT_TRUE(organize::set_info_entry(doc, "Author", cos::Object::string(" Ann ")));
    // Each pair is compared with the document, not with the pairs before it: Title appears twice,
    // and the second is an edit because "Report 2" differs from the stored "Report". A no-break
    // space is trimmed like an ordinary one.
    const auto edits = dialogs::metadata_changes(
        doc, {
                 {"Title", "  Report\u00A0"},   // only spaces around it: no change
                 {"Author", "Ann"},             // the stored value trimmed is the same
                 {"Subject", "  "},             // missing counts as empty
                 {"Keywords", " pdf, tools "},  // a real change keeps the spacing
                 {"Title", "Report 2"},
             });
    // Edits keep the input order, so Keywords comes first and the second Title follows.
    ASSERT_EQ(edits.size(), 2u);
    const auto& first = std::get<engine::EditOp::SetMetadata>(edits[0].data);
    EXPECT_EQ(first.key, "Keywords");
    EXPECT_EQ(first.value, " pdf, tools ");
    EXPECT_EQ(std::get<engine::EditOp::SetMetadata>(edits[1].data).value, "Report 2");
}

}  // namespace
}  // namespace folionix::ui
