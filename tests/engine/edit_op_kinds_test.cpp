// FOLIONIX_ALONE: an operation of every kind is a long step of its own; in a batch it made the
// longest step of the test programs.
// Every kind of edit operation: its number, change class and undo name, with the forms that
// depend on the operation's fields.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/commands/edit_op.hpp"

namespace folionix::engine {
namespace {

using Op = EditOp;
using C = ChangeClass;

// An operation of kind T with one field set, the others as default.
template <typename T, typename Set>
EditOp with(Set set) {
    // The braces give each field without an initializer of its own a zero or empty value, so a row
    // depends only on the field that its function sets.
    T op{};
    set(op);
    return EditOp{std::move(op)};
}

// What one kind of operation is expected to report. The value is the variable part of the undo
// name, such as a file or field name, and is empty when the name is a fixed text.
struct KindRow {
    EditOp op;
    // Written out in each row although it equals the row's position, so that a row that was left
    // out or swapped is noticed.
    std::size_t number;
    ChangeClass change_class;
    std::string_view name;
    std::optional<std::string> value;
};

NewComment comment_with(NewComment::Geometry geometry) {
    NewComment c;
    c.geometry = std::move(geometry);
    return c;
}

// Rows stand in the order of the kind numbers, and the test compares each row's index with its
// operation's kind. A new kind therefore needs its row at the matching position.
std::vector<KindRow> kind_rows() {
    // A list of one page, which gives the singular names such as "Rotate page". The number 3 is
    // the page and not a count.
    const PageList one{3};
    const std::nullopt_t none = std::nullopt;
    std::vector<KindRow> rows;
    auto row = [&](EditOp op, std::size_t n, C c, std::string_view name,
                   std::optional<std::string> value = std::nullopt) {
        rows.push_back(KindRow{std::move(op), n, c, name, std::move(value)});
    };
    row({Op::RotatePages{one, 90}}, 0, C::Other, "Rotate page");
    row({Op::DeletePages{one}}, 1, C::Other, "Delete page");
    row({Op::MovePages{one, 0}}, 2, C::Other, "Move page");
    row({Op::ReversePages{one}}, 3, C::Other, "Reverse pages");
    row({Op::InsertBlankPage{}}, 4, C::Other, "Insert blank page");
    row({Op::DuplicatePages{none, one}}, 5, C::Other, "Duplicate page");
    row({Op::ReplacePages{one, "b.pdf", one, nullptr}}, 6, C::Other, "Replace page");
    // The last field chooses the name: 1 gives "Crop page", while 0 gives "Set page boxes" in
    // NamesThatDependOnFields.
    row({Op::SetPageBoxes{{}, one, 1}}, 7, C::Other, "Crop page");
    row({Op::SetPageTransitions{}}, 8, C::Other, "Set page transitions");
    // "Title" has a fixed undo name, so no value is expected, although the name shows the
    // property.
    row({Op::SetMetadata{"Title", "x"}}, 9, C::Metadata, "Change Title");
    row(with<Op::InsertPagesFromFile>([](auto& o) { o.file_name = "scan.pdf"; }), 10, C::Other, "Insert pages from scan.pdf", "scan.pdf");
    row({Op::AddBookmark{}}, 11, C::Other, "Add bookmark");
    row({Op::RenameBookmark{}}, 12, C::Other, "Rename bookmark");
    row({Op::DeleteBookmark{}}, 13, C::Other, "Delete bookmark");
    row({Op::MoveBookmark{}}, 14, C::Other, "Move bookmark");
    row({Op::SetBookmarkDestination{}}, 15, C::Other, "Set bookmark destination");
    row({Op::BookmarksFromStructure{}}, 16, C::Other, "New bookmarks from structure");
    row({Op::SetPageLabels{}}, 17, C::Other, "Number pages");
    // The kind of measurement picks the word: 0 is distance, 1 perimeter and 2 area.
    row(with<Op::AddMeasurement>([](auto& o) { o.measure_kind = 1; }), 18, C::Comments, "Measure perimeter");
    row({Op::SetMeasurementScale{}}, 19, C::Other, "Set measurement scale");
    row({Op::AddComment{comment_with(comment_tool::Oval{})}}, 20, C::Comments, "Add oval");
    row({Op::AddStamp{}}, 21, C::Comments, "Add stamp");
    row({Op::DeleteComment{}}, 22, C::Comments, "Delete comment");
    row({Op::EditCommentText{}}, 23, C::Comments, "Edit comment");
    row({Op::ReplyToComment{}}, 24, C::Comments, "Reply");
    row(with<Op::SetReviewStatus>([](auto& o) { o.status = 2; }), 25, C::Comments, "Set status Rejected");
    row({Op::EraseInk{}}, 26, C::Comments, "Erase");
    row({Op::ReplaceTextComment{}}, 27, C::Comments, "Replace text");
    row(with<Op::SetCheckmark>([](auto& o) { o.marked = true; }), 28, C::Comments, "Mark with checkmark");
    row(with<Op::SetCommentLocked>([](auto& o) { o.locked = false; }), 29, C::Comments, "Unlock comment");
    row({Op::MoveComment{}}, 30, C::Comments, "Move comment");
    row({Op::ResizeComment{}}, 31, C::Comments, "Resize comment");
    // This kind and the three after it share one undo name, so the name alone does not tell which
    // operation a step holds.
    row({Op::RestyleComment{}}, 32, C::Comments, "Change comment properties");
    row({Op::SetFillColour{}}, 33, C::Comments, "Change comment properties");
    row({Op::SetFontSize{}}, 34, C::Comments, "Change comment properties");
    row({Op::SetNoteProperties{}}, 35, C::Comments, "Change comment properties");
    // The field name is expected twice, inside the finished text and alone as the value, so that
    // the text can be rendered again from another template.
    row(with<Op::FillField>([](auto& o) { o.name = "name.first"; }), 36, C::FormFill, "Fill in name.first", "name.first");
    row({Op::ClearForm{}}, 37, C::FormFill, "Clear form");
    row({Op::AddField{}}, 38, C::Other, "Add field");
    row({Op::ChangeFieldProperties{}}, 39, C::Other, "Change field properties");
    row(with<Op::SetFieldImage>([](auto& o) { o.name = "photo"; }), 40, C::FormFill, "Set the image of photo", "photo");
    row({Op::DuplicateField{}}, 41, C::Other, "Duplicate field");
    row({Op::DeleteFields{}}, 42, C::Other, "Delete field");
    row({Op::SetTabOrder{}}, 43, C::Other, "Set tab order");
    row({Op::ChangeInitialView{}}, 44, C::Other, "Change initial view");
    row({Op::AutoTagText{}}, 45, C::Other, "Automatically tag text");
    row({Op::SetAltText{}}, 46, C::Other, "Set alternate text");
    row({Op::TagFormFields{}}, 47, C::Other, "Tag form fields");
    row({Op::ChangeTagProperties{}}, 48, C::Other, "Change tag properties");
    row({Op::MoveTag{}}, 49, C::Other, "Move object");
    row({Op::MarkFigureDecorative{}}, 50, C::Other, "Mark figure as decorative");
    row({Op::MarkContentAsArtifact{}}, 51, C::Other, "Mark content as artifact");
    // An operation without a script deletes the one of that name; with a script the same kind is
    // called "Edit document JavaScript".
    row({Op::SetDocumentJavaScript{"init", none}}, 52, C::Other, "Delete document JavaScript");
    row(with<Op::EditFieldScript>([](auto& o) { o.name = "total"; }), 53, C::Other, "Edit script of total", "total");
    // The flag selects PDF/A-3b, and false selects PDF/A-2b. The level is the value of the name.
    row({Op::ConvertToPdfA{true}}, 54, C::Other, "Save as PDF/A-3b", "PDF/A-3b");
    row({Op::RunJavaScript{}}, 55, C::FormFill, "Run JavaScript");
    row({Op::RunFormScript{}}, 56, C::Other, "Run form script");
    row({Op::RecognizeText{}}, 57, C::Other, "Recognize text");
    row({Op::ReplaceParagraphText{}}, 58, C::Content, "Edit text");
    // The name follows the action held inside: Flip here, Move and Delete in the test of dependent
    // names.
    row({Op::EditImage{{ImageAction::Flip{1}}}}, 59, C::Content, "Flip image");
    row({Op::MoveObjects{{{1, 2}}}}, 60, C::Content, "Move object");
    row({Op::EditParagraph{}}, 61, C::Content, "Edit text");
    row({Op::LoadDocumentFont{}}, 62, C::Other, "Load document font");
    row({Op::MoveFieldInTabOrder{}}, 63, C::Other, "Set tab order");
    // The update flag turns "Add" into "Update"; the watermark row below leaves it off and so gets
    // "Add".
    row(with<Op::SetHeaderFooter>([](auto& o) { o.update = true; }), 64, C::Content, "Update header & footer");
    row({Op::SetWatermark{}}, 65, C::Content, "Add watermark");
    row(with<Op::SetBackground>([](auto& o) { o.update = true; }), 66, C::Content, "Update background");
    // The number selects which marks are removed: 7 is named as the background, 0 as header and
    // footer, and 1 as the watermark.
    row({Op::RemovePageMarks{7}}, 67, C::Content, "Remove background");
    row({Op::AddTextBox{}}, 68, C::Content, "Add text");
    row({Op::AddPicture{}}, 69, C::Content, "Add image");
    row({Op::EditAddedItem{}}, 70, C::Content, "Edit content");
    row({Op::DeleteAddedItem{}}, 71, C::Content, "Delete content");
    row({Op::ReplaceImage{}}, 72, C::Content, "Replace image");
    row({Op::ApplyRedactions{}}, 73, C::Other, "Apply redactions");
    row({Op::RemoveRedactionMarks{}}, 74, C::Other, "Remove redaction marks");
    row({Op::AddLink{}}, 75, C::Links, "Add link");
    row({Op::ChangeLinkProperties{}}, 76, C::Links, "Change link properties");
    row({Op::DeleteLink{}}, 77, C::Links, "Delete link");
    row({Op::RemoveAllLinks{}}, 78, C::Links, "Remove all links");
    // One found address gives the singular name. An empty list gives "Create links", like the
    // other counted names.
    row(with<Op::CreateWebLinks>([](auto& o) { o.found = {FoundAddress{}}; }), 79, C::Links, "Create link");
    row(with<Op::ImportFormData>([](auto& o) { o.file_name = "data.xfdf"; }), 80, C::Other, "Import data.xfdf", "data.xfdf");
    row({Op::RemoveHiddenInformation{}}, 81, C::Other, "Remove hidden information");
    row({Op::SanitizeDocument{}}, 82, C::Other, "Sanitize document");
    row({Op::ConvertToStaticForm{}}, 83, C::Other, "Convert to a static form");
    // With both flags off the name is the plain "Flatten", the same as with both on. Only when
    // exactly one is set does the name say what is flattened.
    row({Op::Flatten{false, false}}, 84, C::Other, "Flatten");
    row({Op::FlattenFillAndSign{}}, 85, C::Other, "Flatten Fill & Sign");
    row({Op::ProtectWithPassword{}}, 86, C::Other, "Protect with password");
    row({Op::RemoveSecurity{}}, 87, C::Other, "Remove security");
    // A batch shows the name it was given, which is also its value. Its class is Metadata because
    // that is the class of its only operation.
    row({Op::Batch{"Set document title", {EditOp{Op::SetMetadata{"Title", "t"}}}}}, 88,
        C::Metadata, "Set document title", "Set document title");
    return rows;
}

TEST(EditOpKinds, EveryKindHasItsNumberClassAndUndoName) {
    const auto rows = kind_rows();
    // Ties the table to the number of kinds, so a kind added without a row fails here. It stops
    // the test, as the comparisons by index would mean little after that.
    ASSERT_EQ(rows.size(), edit_op_kinds);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const KindRow& r = rows[i];
        SCOPED_TRACE(kind_name(r.op.kind()));
        // The first check compares the kind with the row's position, the second with the number
        // written in the row. Together they show whether the table or the operation's number is
        // out of step.
        EXPECT_EQ(r.op.kind(), i);
        EXPECT_EQ(r.op.kind(), r.number);
        EXPECT_EQ(r.op.change_class(), r.change_class);
        const ActionName name = r.op.action_name();
        EXPECT_EQ(name.text, r.name);
        EXPECT_EQ(name.value, r.value);
        // The text is always the template rendered with the value.
        EXPECT_EQ(ActionName::render(name.value, name.template_text), name.text);
    }
    EXPECT_EQ(kind_name(86), "ProtectWithPassword");
    // Formatting an operation prints its kind and nothing else, which keeps document text and
    // passwords out of any message that includes one.
    EXPECT_EQ(fmt::format("{}", rows[9].op), "SetMetadata") << "fields are never printed";
}

TEST(EditOpKinds, CountedNamesUseThePluralForAnyCountButOne) {
    // Zero takes the plural just as two does, so a test of "more than one" would give the wrong
    // name for an empty list.
    const PageList zero, two{0, 1};
    struct Row {
        EditOp none, several;
        std::string_view plural;
    };
    const std::vector<Row> rows = {
        {{Op::RotatePages{zero}}, {Op::RotatePages{two}}, "Rotate pages"},
        {{Op::DeletePages{zero}}, {Op::DeletePages{two}}, "Delete pages"},
        {{Op::MovePages{zero}}, {Op::MovePages{two}}, "Move pages"},
        {{Op::DuplicatePages{std::nullopt, zero}}, {Op::DuplicatePages{std::nullopt, two}}, "Duplicate pages"},
        {with<Op::ReplacePages>([&](auto& o) { o.pages = zero; }), with<Op::ReplacePages>([&](auto& o) { o.pages = two; }), "Replace pages"},
        {{Op::SetPageBoxes{{}, zero, kCropBox}}, {Op::SetPageBoxes{{}, two, kCropBox}}, "Crop pages"},
        {{Op::MoveObjects{}}, {Op::MoveObjects{{{1, 0}, {2, 0}}}}, "Move objects"},
        {{Op::CreateWebLinks{}}, with<Op::CreateWebLinks>([](auto& o) { o.found = {FoundAddress{}, FoundAddress{}}; }), "Create links"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.none.action_name().text, r.plural);
        EXPECT_EQ(r.several.action_name().text, r.plural);
        // A counted name is a complete text without a variable part, and the count itself is not
        // handed on as a value.
        EXPECT_FALSE(r.several.action_name().value);
    }
}

TEST(EditOpKinds, NamesThatDependOnFields) {
    struct Row {
        EditOp op;
        std::string_view name;
        std::optional<std::string> value;
    };
    // Property names are matched with their case: "Keywords" has a fixed undo name, while "title"
    // in lower case is treated like any other name and becomes the value. "Producer" is also
    // passed as a value, although it is a standard property.
    const std::vector<Row> rows = {
        {{Op::SetPageBoxes{{}, {0, 1}, 0}}, "Set page boxes", std::nullopt},
        {{Op::SetMetadata{"Keywords", ""}}, "Change Keywords", std::nullopt},
        {{Op::SetMetadata{"Producer", ""}}, "Change Producer", "Producer"},
        {{Op::SetMetadata{"title", ""}}, "Change title", "title"},
        {with<Op::AddMeasurement>([](auto& o) { o.measure_kind = 0; }), "Measure distance", std::nullopt},
        {with<Op::AddMeasurement>([](auto& o) { o.measure_kind = 2; }), "Measure area", std::nullopt},
        {with<Op::SetReviewStatus>([](auto& o) { o.status = 4; }), "Set status Completed", std::nullopt},
        {with<Op::SetCheckmark>([](auto& o) { o.marked = false; }), "Remove checkmark", std::nullopt},
        {with<Op::SetCommentLocked>([](auto& o) { o.locked = true; }), "Lock comment", std::nullopt},
        {{Op::SetDocumentJavaScript{"init", "app.alert(1)"}}, "Edit document JavaScript", std::nullopt},
        {{Op::ConvertToPdfA{false}}, "Save as PDF/A-2b", "PDF/A-2b"},
        {{Op::EditImage{{ImageAction::Move{}}}}, "Move image", std::nullopt},
        {{Op::EditImage{{ImageAction::Delete{}}}}, "Delete image", std::nullopt},
        {{Op::SetHeaderFooter{}}, "Add header & footer", std::nullopt},
        {with<Op::SetWatermark>([](auto& o) { o.update = true; }), "Update watermark", std::nullopt},
        {{Op::SetBackground{}}, "Add background", std::nullopt},
        {{Op::RemovePageMarks{0}}, "Remove header & footer", std::nullopt},
        {{Op::RemovePageMarks{1}}, "Remove watermark", std::nullopt},
        {{Op::Flatten{true, false}}, "Flatten comments", std::nullopt},
        {{Op::Flatten{false, true}}, "Flatten form fields", std::nullopt},
        {{Op::Flatten{true, true}}, "Flatten", std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.op.action_name().text, r.name);
        EXPECT_EQ(r.op.action_name().value, r.value);
    }
}

TEST(EditOpKinds, CommentToolNames) {
    using namespace comment_tool;
    struct Row {
        NewComment::Geometry geometry;
        std::string_view name;
    };
    // Some names depend on fields as well as on the type. A line whose two end numbers are 0 and 4
    // is an arrow, but with 4 and 4 or 0 and 0 it is a plain line. The flag of a polygon makes it
    // a cloud. Different types may share a name, as Signature and SignatureBox do.
    const std::vector<Row> rows = {
        {StickyNote{}, "Add sticky note"},
        {TextMarkup{{}, 0}, "Add highlight"},
        {TextMarkup{{}, 1}, "Add underline"},
        {TextMarkup{{}, 2}, "Add strikethrough"},
        {TextMarkup{{}, 3}, "Add squiggly underline"},
        {Rectangle{}, "Add rectangle"},
        {Oval{}, "Add oval"},
        {Line{{}, {}, 0, 4}, "Add arrow"},
        {Line{{}, {}, 4, 4}, "Add line"},
        {Line{{}, {}, 0, 0}, "Add line"},
        {Drawing{}, "Add drawing"},
        {TextBox{}, "Add text box"},
        {Typewriter{}, "Add text"},
        {Symbol{{}, 0}, "Add checkmark"},
        {Symbol{{}, 1}, "Add cross"},
        {Symbol{{}, 2}, "Add dot"},
        {Symbol{{}, 3}, "Add line"},
        {Signature{}, "Add signature"},
        {Stamp{}, "Add stamp"},
        {SignatureBox{}, "Add signature"},
        {PictureStamp{}, "Add stamp"},
        {RedactionMark{}, "Add redaction mark"},
        {Polygon{{}, true}, "Add cloud"},
        {Polygon{{}, false}, "Add polygon"},
        {ConnectedLines{}, "Add connected lines"},
        {Callout{}, "Add callout"},
        {InsertedText{}, "Add inserted text"},
        {FileAttachment{}, "Add file attachment"},
    };
    for (const Row& r : rows) {
        // The geometry is copied into the comment, so the row still holds its own when the change
        // class is checked below.
        const EditOp op{Op::AddComment{comment_with(r.geometry)}};
        EXPECT_EQ(op.action_name().text, r.name);
        // Only a file attachment leaves the comments' follow-up work out.
        EXPECT_EQ(op.change_class(),
                  std::holds_alternative<FileAttachment>(r.geometry) ? C::Other : C::Comments);
    }
}

TEST(EditOpKinds, BatchClassIsSharedClassOrOtherAndRecurses) {
    const EditOp fill = with<Op::FillField>([](auto& o) { o.name = "a"; }), clear{Op::ClearForm{}}, link{Op::DeleteLink{}};
    // An empty batch has no operation to take a class from, so it gets Other.
    EXPECT_EQ((EditOp{Op::Batch{"b", {}}}).change_class(), C::Other);
    EXPECT_EQ((EditOp{Op::Batch{"b", {fill, clear}}}).change_class(), C::FormFill);
    // Filling a field is FormFill and deleting a link is Links; as they differ, the batch falls
    // back to Other.
    EXPECT_EQ((EditOp{Op::Batch{"b", {fill, link}}}).change_class(), C::Other);
    const EditOp inner{Op::Batch{"inner", {fill}}};
    // The class of the inner batch is worked out first. It is FormFill, which agrees with clearing
    // the form, so the outer batch keeps that class.
    EXPECT_EQ((EditOp{Op::Batch{"outer", {inner, clear}}}).change_class(), C::FormFill);
    // Names do not recurse as classes do: the outer batch shows its own name and not that of the
    // batch inside.
    EXPECT_EQ((EditOp{Op::Batch{"outer", {inner}}}).action_name().text, "outer");
}

TEST(EditOpKinds, CopiesDuplicateBoxedRecordsAndShareFiles) {
    EditOp::ChangeFieldProperties change{};
    change.name = "name";
    // The patch is held through a pointer-like box. Copying the box as a mere pointer would let a
    // change in the copy reach the original, which the check on "old" rules out.
    change.patch->tooltip = "old";
    const EditOp original{std::move(change)};
    EditOp copy = original.clone();
    std::get<EditOp::ChangeFieldProperties>(copy.data).patch->tooltip = "new";
    EXPECT_EQ(std::get<EditOp::ChangeFieldProperties>(original.data).patch->tooltip, "old");

    // A font can be large, so copies of the operation are expected to share its buffer and not to
    // duplicate it as they do the patch.
    const SharedBytes font = share_bytes({0, 1, 0, 0});
    const EditOp load{EditOp::LoadDocumentFont{font, 0}};
    const EditOp batch{EditOp::Batch{"b", {load, load}}};
    const EditOp batch_copy = batch.clone();
    // The owners are the local variable, the operation load, two operations in batch and two in
    // its clone, six in all. A higher count would mean a leftover reference, a lower one that some
    // copy has a buffer of its own.
    EXPECT_EQ(font.use_count(), 1 + 1 + 2 + 2) << "every copy shares the one buffer";
    // The count alone would not show which buffer the clone refers to, so the address is compared
    // as well.
    EXPECT_EQ(std::get<EditOp::LoadDocumentFont>(
                  std::get<EditOp::Batch>(batch_copy.data).operations[1].data)
                  .font.get(),
              font.get());
}

// Assigning over an operation from inside its own batch must take the value before the batch
// it lives in is destroyed.
TEST(EditOpKinds, AssignsFromInsideItsOwnBatch) {
    const EditOp title{Op::SetMetadata{"Title", "t"}};
    EditOp moved{Op::Batch{"b", {title, EditOp{Op::DeleteLink{}}}}};
    // The right-hand side lives inside the object being assigned to. If the old batch were
    // destroyed first, the value would be gone before it was read.
    moved = std::move(std::get<Op::Batch>(moved.data).operations[0]);
    EditOp copied{Op::Batch{"b", {title}}};
    // The same with a copy, which takes another assignment operator and so needs its own check.
    copied = std::get<Op::Batch>(copied.data).operations[0];
    for (const EditOp* op : {&moved, &copied}) {
        // The kind is checked first, because std::get throws when the operation holds another
        // type.
        ASSERT_EQ(op->kind(), Op::SetMetadata::number);
        EXPECT_EQ(std::get<Op::SetMetadata>(op->data).value, "t");
    }
}

// Whatever stands between the braces is only a placeholder, so a translated template may use its
// own word, as {champ} does. A template without an opening brace followed by a closing one comes
// back unchanged, and so does any template when there is no value.
TEST(ActionNameRender, FillsTheFirstBracePairOnly) {
    const std::optional<std::string> v = "Total";
    EXPECT_EQ(ActionName::render(v, "Fill in {name}"), "Fill in Total");
    EXPECT_EQ(ActionName::render(v, "Remplir {champ} ici"), "Remplir Total ici");
    EXPECT_EQ(ActionName::render(v, "{a} and {b}"), "Total and {b}");
    EXPECT_EQ(ActionName::render(v, "no braces"), "no braces");
    EXPECT_EQ(ActionName::render(v, "} before {"), "} before {");
    EXPECT_EQ(ActionName::render(std::nullopt, "Fill in {name}"), "Fill in {name}");
    // A count of exactly 1 selects the first text; the counts of zero and two are covered by the
    // plural test above.
    EXPECT_EQ(ActionName::counted("Rotate page", "Rotate pages", 1).text, "Rotate page");
    // The name keeps its value apart from its text. It can therefore be rendered again with a
    // template in another language, whatever the first template was.
    const ActionName name = ActionName::with_value("Fill in {name}", "Total");
    EXPECT_EQ(name.render("Ausfüllen: {name}"), "Ausfüllen: Total");
}

// Formatted settings can end up in messages, so they may say that a password is set but not what
// it is.
TEST(SecuritySettingsFormat, NeverShowsAPassword) {
    SecuritySettings s;
    // The two passwords differ from each other and from any word of the output, so finding either
    // one in the text can only mean that it was printed.
    s.open_password = SecretText("hunter2");
    s.permissions_password = SecretText("swordfish");
    const std::string shown = fmt::format("{}", s);
    EXPECT_EQ(shown.find("hunter2"), std::string::npos);
    EXPECT_EQ(shown.find("swordfish"), std::string::npos);
    // Guards against passing by printing nothing: the text still has to say that an open password
    // exists.
    EXPECT_NE(shown.find("open password set"), std::string::npos);
}

}  // namespace
}  // namespace folionix::engine
