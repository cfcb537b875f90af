/*
 * Checks functions that turn input on a page into a description of what should happen, without
 * doing it. button_outcome maps a form button's action to an edit, a request or a status text, and
 * page_keys maps Escape and Delete, together with the current selections and modes, to an edit or
 * to flags for what to clear or cancel. The link tests check the wording shown when something is
 * refused.
 */
#include <gtest/gtest.h>

#include "ui/canvas/overlays/link_actions.hpp"
#include "ui/canvas/overlays/page_keys.hpp"

namespace folionix::ui::canvas {
namespace {

// "ab" begins with "a" but is not below it; it catches a match by plain prefix instead of by
// dotted name.
const std::vector<std::string> form_fields{"a", "a.b", "ab", "c"};

TEST(ButtonActions, ListedFieldsReachTheirDescendantsOnly) {
    EXPECT_EQ(fields_matching(form_fields, {"a"}, false), (std::vector<std::string>{"a", "a.b"}));
    // The last argument turns the match around: "a" covers "a" and "a.b", so "ab" and "c" are
    // left.
    EXPECT_EQ(fields_matching(form_fields, {"a"}, true), (std::vector<std::string>{"ab", "c"}));
    EXPECT_EQ(fields_matching(form_fields, {"zz"}, false), (std::vector<std::string>{}));
}

TEST(ButtonActions, ResetForm) {
    // An empty list resets every field; the inline editor closes either way.
    ButtonOutcome all = button_outcome("btn", folionix::forms::ResetFormAction{{}, false}, form_fields, 4);
    EXPECT_TRUE(all.close_field_editor);
    ASSERT_TRUE(all.edit);
    // Absent names mean a reset of the whole form, which is different from an empty list of names.
    EXPECT_FALSE(std::get<engine::EditOp::ClearForm>(all.edit->data).names);

    ButtonOutcome others = button_outcome("btn", folionix::forms::ResetFormAction{{"a"}, true}, form_fields, 4);
    EXPECT_EQ(std::get<engine::EditOp::ClearForm>(others.edit->data).names,
              (std::vector<std::string>{"ab", "c"}));

    // Excluding every field leaves nothing to reset: no edit, rather than a reset of all.
    ButtonOutcome none =
        button_outcome("btn", folionix::forms::ResetFormAction{{"a", "ab", "c"}, true}, form_fields, 4);
    // Naming "a" excludes "a.b" too, so all four fields are covered and no name is left.
    EXPECT_FALSE(none.edit);
}

TEST(ButtonActions, HideQueuesOneBatchOrNothing) {
    // The single name "a" reaches two fields, yet the batch holds one operation with two changes,
    // so hiding them is one edit.
    ButtonOutcome hide = button_outcome("btn", folionix::forms::ShowHideAction{{"a"}, true}, form_fields, 4);
    ASSERT_TRUE(hide.edit);
    const auto& batch = std::get<engine::EditOp::Batch>(hide.edit->data);
    EXPECT_EQ(batch.name, "Hide a field");
    ASSERT_EQ(batch.operations.size(), 1u);
    const auto& effects = std::get<engine::EditOp::RunJavaScript>(batch.operations[0].data);
    ASSERT_EQ(effects.changes.size(), 2u);
    EXPECT_EQ(effects.changes[1].name, "a.b");
    EXPECT_TRUE(effects.changes[1].display_changed);
    EXPECT_EQ(effects.changes[1].display, 1u);
    // Only the display state is part of the change; without values the field contents are left
    // alone.
    EXPECT_FALSE(effects.changes[1].values);

    ButtonOutcome show = button_outcome("btn", folionix::forms::ShowHideAction{{"c"}, false}, form_fields, 4);
    EXPECT_EQ(std::get<engine::EditOp::Batch>(show.edit->data).name, "Show a field");
    // A name that matches no field gives no edit at all, not an empty batch.
    EXPECT_FALSE(button_outcome("btn", folionix::forms::ShowHideAction{{"gone"}, true}, form_fields, 4).edit);
}

TEST(ButtonActions, NamedPagesAndMessages) {
    using Request = ButtonOutcome::Request;
    struct Case {
        folionix::forms::ButtonAction action;
        Request request;
        std::uint64_t page;
    };
    const Case cases[] = {
        {folionix::forms::NamedAction{"Print"}, Request::Print, 0},
        {folionix::forms::NamedAction{"SaveAs"}, Request::SaveAs, 0},
        {folionix::forms::NamedAction{"NextPage"}, Request::NextPage, 0},
        {folionix::forms::NamedAction{"PrevPage"}, Request::PreviousPage, 0},
        {folionix::forms::NamedAction{"FirstPage"}, Request::GoToPage, 0},
        {folionix::forms::NamedAction{"LastPage"}, Request::GoToPage, 4},
        {folionix::forms::GoToPageAction{99}, Request::GoToPage, 4},  // past the end: the last page
        {folionix::forms::GoToPageAction{2}, Request::GoToPage, 2},
        {folionix::forms::UriAction{"https://example.org"}, Request::OpenAddress, 0},
        {folionix::forms::ImportIconAction{}, Request::PickIcon, 0},
        {folionix::forms::JavaScriptAction{"app.alert(1)"}, Request::RunScript, 0},
    };
    for (const Case& c : cases) {
        // The last argument is the index of the last page, counted from 0. LastPage goes to 4, and
        // a target of 99 is brought back to 4.
        const ButtonOutcome out = button_outcome("btn", c.action, form_fields, 4);
        EXPECT_EQ(out.request, c.request) << c.action.index();
        EXPECT_EQ(out.page, c.page) << c.action.index();
        // An action that leads to a request says nothing in the status line.
        EXPECT_FALSE(out.status);
    }
    // Named actions are compared case-sensitively.
    EXPECT_EQ(button_outcome("btn", folionix::forms::NamedAction{"print"}, form_fields, 4).status,
              "btn: the print action isn't supported yet");
    EXPECT_EQ(button_outcome("btn", folionix::forms::AlertAction{"Thanks!"}, form_fields, 4).status, "Thanks!");
    const auto submit = button_outcome("Send", folionix::forms::SubmitFormAction{"https://x.test/s"}, form_fields, 4);
    // Submitting asks for nothing to be done; the user only gets a text with the button's name and
    // the address.
    EXPECT_EQ(submit.request, Request::None);
    EXPECT_EQ(submit.status,
              "Send submits the form to https://x.test/s; Quib Pro doesn't send form data. Save "
              "the document to keep your entries.");
}

TEST(LinkActions, RefusedAddressesNameWhoAskedAndWhy) {
    EXPECT_EQ(uri_refusal_status(engine::LinkUriError::scheme("javascript"), dialogs::LinkSource::Link),
              "A link in this document tried to open an address Quib Pro won't open: it is a "
              "\u201Cjavascript:\u201D address. Only web (http, https) and email (mailto) links "
              "open from documents.");
    // The second argument decides whether the text speaks of a link or a button; the error
    // supplies the reason after the colon.
    EXPECT_EQ(uri_refusal_status(engine::LinkUriError::mailto_attachment(), dialogs::LinkSource::Button),
              "A button in this document tried to open an address Quib Pro won't open: it asks "
              "your email app to attach or insert a file from your computer.");
    EXPECT_EQ(field_notice_status(FieldNotice::ReadOnly, "Name"), "Name is read-only");
    // The field's name is passed here as well but left out, since this refusal concerns the whole
    // document.
    EXPECT_EQ(field_notice_status(FieldNotice::FillingNotAllowed, "Name"),
              "The document's security settings don't allow filling in form fields");
    EXPECT_EQ(unsupported_link_status("Launch"), "This PDF uses the unsupported Launch action.");
}

TEST(PageKeys, EscapeBeforeDeleteAndTheFocusWins) {
    PageKeyInput in;
    in.may_change_comments = true;
    in.comment = engine::CommentRef{1, 2};
    in.del = true;
    PageKeyOutcome out = page_keys(in);
    ASSERT_TRUE(out.edit);
    EXPECT_EQ(std::get<engine::EditOp::DeleteComment>(out.edit->data).comment,
              (engine::CommentRef{1, 2}));
    // Deleting also clears the selection, so that it does not go on naming a comment that is to be
    // removed.
    EXPECT_TRUE(out.clear_comment);

    in.escape = true;  // Escape and Delete together: only deselected
    out = page_keys(in);
    EXPECT_FALSE(out.edit);
    EXPECT_TRUE(out.clear_comment);

    in.escape = false;
    in.widget_focused = true;  // typing in a field deletes nothing
    EXPECT_FALSE(page_keys(in).edit);

    // A fresh input has may_change_comments off, so permission has to be given explicitly before
    // Delete does anything to a comment.
    PageKeyInput locked = PageKeyInput{};
    locked.comment = engine::CommentRef{1, 2};
    locked.del = true;  // the document forbids changing comments
    EXPECT_FALSE(page_keys(locked).edit);
}

// Backspace and Delete take back a vertex of the shape being placed; the comment selected
// before it stays, whether or not the key ended the shape.
TEST(PageKeys, AShapeBeingPlacedKeepsDeleteFromTheSelectedComment) {
    PageKeyInput in;
    in.may_change_comments = true;
    in.comment_tool = true;
    in.comment = engine::CommentRef{0, 3};
    in.drawing_comment = true;
    in.del = true;
    const PageKeyOutcome out = page_keys(in);
    EXPECT_FALSE(out.edit);
    EXPECT_FALSE(out.clear_comment);
}

// Escape undoes one thing at a time, the innermost first: the drawing in progress, then the
// selected comment, then the tool itself.
TEST(PageKeys, EscapeLeavesTheCommentToolOnlyWithNothingSelected) {
    PageKeyInput in;
    in.escape = true;
    in.comment_tool = true;
    EXPECT_TRUE(page_keys(in).leave_comment_tool);
    in.comment = engine::CommentRef{0, 0};
    PageKeyOutcome out = page_keys(in);
    EXPECT_FALSE(out.leave_comment_tool);
    EXPECT_TRUE(out.clear_comment);
    in.drawing_comment = true;  // a drawing in progress is cancelled first, nothing else
    out = page_keys(in);
    EXPECT_TRUE(out.cancel_comment_drawing);
    EXPECT_FALSE(out.clear_comment);
}

TEST(PageKeys, FieldsContentAndLinks) {
    PageKeyInput fields;
    fields.form_mode = true;
    fields.del = true;
    fields.field = menus::FieldWidgetRef{"a", 0};
    // The field selected on its own and the two in the group are deleted together, which makes the
    // 3 in the batch name.
    fields.fields = {{"b", 0}, {"c", 1}};
    PageKeyOutcome out = page_keys(fields);
    EXPECT_EQ(std::get<engine::EditOp::Batch>(out.edit->data).name, "Delete 3 fields");
    fields.form_mode = false;  // outside form editing the keys leave fields alone
    EXPECT_FALSE(page_keys(fields).edit);
    fields.form_mode = true;
    fields.placing_field = true;
    // Delete is still set from above. Escape ends the placement, and the selected fields stay
    // selected.
    fields.escape = true;
    out = page_keys(fields);
    EXPECT_TRUE(out.cancel_field_placement);
    EXPECT_FALSE(out.clear_fields);

    PageKeyInput content;
    content.content_mode = true;
    // The first number is the page, the second the item on it. This deletion works without
    // may_change_comments, which is not set here.
    content.content = std::pair{2u, 5u};
    content.del = true;
    EXPECT_TRUE(std::holds_alternative<engine::EditOp::DeleteAddedItem>(page_keys(content).edit->data));
    content.text_box_open = true;  // the open text box takes the keys
    EXPECT_FALSE(page_keys(content).edit);

    PageKeyInput link;
    link.link = std::pair{0u, 1u};
    link.widget_focused = true;  // another tool drops the link selection even while typing
    EXPECT_TRUE(page_keys(link).clear_link);
    // With the link tool active and no field focused, the same selection is kept and Delete
    // removes link 1 of page 0.
    link.widget_focused = false;
    link.link_tool = true;
    link.del = true;
    EXPECT_EQ(std::get<engine::EditOp::DeleteLink>(page_keys(link).edit->data).index, 1u);
}

}  // namespace
}  // namespace folionix::ui::canvas
