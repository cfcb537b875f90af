// Which pages an edit draws again: by the operation's kind, and for form edits by the fields
// whose records changed.
#include <gtest/gtest.h>

#include "ui/commands/page_refresh.hpp"

namespace folionix::ui::commands {
namespace {

using engine::EditOp;

engine::CommentRef on(std::uint64_t page) { return {page, 0}; }

TEST(PageRefresh, EachKindReachesWhatItCanChange) {
    engine::NewComment note;
    note.page = 3;
    note.geometry = engine::comment_tool::StickyNote{{10, 10}, 1};
    const PageRefresh page3{RefreshReach::OnePage, 3};
    const PageRefresh fields{RefreshReach::Fields};
    const PageRefresh whole{RefreshReach::Whole};
    const struct {
        EditOp op;
        PageRefresh reach;
    } cases[] = {
        {EditOp::AddComment{note}, page3},
        {EditOp::DeleteComment{on(3)}, page3},
        {EditOp::EditCommentText{"t", on(3)}, page3},
        {EditOp::ReplyToComment{"r", "a", on(3)}, page3},
        {EditOp::SetReviewStatus{"a", on(3), 1}, page3},
        {EditOp::MoveComment{on(3), 1, 1}, page3},
        {EditOp::ResizeComment{on(3), {}}, page3},
        {EditOp::RestyleComment{.comment = on(3)}, page3},
        {EditOp::SetFontSize{on(3), 9}, page3},
        {EditOp::EditImage{{engine::ImageAction::Delete{}}, 3, 0}, page3},
        {EditOp::MoveObjects{{}, 3, 1, 1}, page3},
        {EditOp::ReplaceParagraphText{"x", 3, 0}, page3},
        {EditOp::AddPicture{.page = 3}, page3},
        {EditOp::DeleteAddedItem{3, 0}, page3},
        {EditOp::ReplaceImage{.page = 3}, page3},
        {EditOp::FillField{"name", {engine::FieldValue::Text{"x"}}}, fields},
        {EditOp::ClearForm{}, fields},
        {EditOp::DeleteFields{"name"}, fields},
        {EditOp::RunJavaScript{}, fields},
        // Not the comment row, though they touch one comment or one page.
        {EditOp::AddStamp{.page = 3}, whole},
        {EditOp::EraseInk{{}, on(3), 1}, whole},
        {EditOp::ReplaceTextComment{.page = 3}, whole},
        {EditOp::SetCheckmark{"a", on(3), true}, whole},
        {EditOp::SetCommentLocked{on(3), true}, whole},
        {EditOp::AddMeasurement{.page = 3}, whole},
        // The tag tree's move shares the undo name of a page objects' move.
        {EditOp::MoveTag{}, whole},
        {EditOp::RotatePages{{3}, 90}, whole},
        {EditOp::SetMetadata{"Title", "t"}, whole},
        {EditOp::AddLink{.page = 3}, whole},
        {EditOp::Batch{"b", {EditOp{EditOp::AddComment{note}}}}, whole},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(page_refresh_after_edit(c.op), c.reach) << engine::kind_name(c.op.kind());
    }
}

folionix::forms::Field field(std::string name, std::vector<std::uint64_t> pages,
                             std::string value = "") {
    folionix::forms::Field f;
    f.name = std::move(name);
    if (!value.empty()) f.value = {std::move(value)};
    for (const std::uint64_t page : pages) {
        folionix::forms::Widget w;
        w.page = page;
        f.widgets.push_back(w);
    }
    return f;
}

TEST(PageRefresh, FormEditsReachThePagesOfChangedFieldsOnly) {
    folionix::forms::FieldList before;
    before.fields = {field("a", {2}), field("gone", {5}), field("same", {7}),
                     field("combo", {1})};
    before.fields[3].options = {{"x", ""}, {"y", ""}};

    // A value typed into "a" on page 3: page 3 only, no widget's choices changed.
    folionix::forms::FieldList filled = before;
    filled.fields[0].value = {"typed"};
    EXPECT_EQ(form_refresh(before, filled), (FormRefresh{{2}, {}}));

    // New options for the combo box: its widgets are recorded as changed.
    folionix::forms::FieldList choices = before;
    choices.fields[3].options.push_back({"z", ""});
    EXPECT_EQ(form_refresh(before, choices), (FormRefresh{{1}, {{"combo", 1}}}));

    // A new field with widgets on pages 1 and 4; a removed one's page; a field moved to
    // another page draws both.
    folionix::forms::FieldList changed = before;
    changed.fields.erase(changed.fields.begin() + 1);
    changed.fields[0].widgets[0].page = 6;
    changed.fields.push_back(field("new", {1, 4}));
    EXPECT_EQ(form_refresh(before, changed),
              (FormRefresh{{1, 2, 4, 5, 6}, {{"new", 1}, {"new", 4}}}));

    // A widget on no page adds nothing; an unchanged list reaches nothing.
    folionix::forms::FieldList pageless = before;
    pageless.fields.push_back(field("floating", {}));
    pageless.fields.back().widgets.emplace_back();
    EXPECT_EQ(form_refresh(before, pageless), FormRefresh{});
    EXPECT_EQ(form_refresh(before, before), FormRefresh{});
}

// The first field of a name stands for it in the list before.
TEST(PageRefresh, DuplicateNamesCompareWithTheFirst) {
    folionix::forms::FieldList before;
    before.fields = {field("d", {0}), field("d", {9})};
    folionix::forms::FieldList after;
    after.fields = {field("d", {0})};
    EXPECT_EQ(form_refresh(before, after), FormRefresh{});
}

}  // namespace
}  // namespace folionix::ui::commands
