// The undo name of each kind of operation.
#include <array>

#include "engine/commands/edit_op.hpp"

namespace folionix::engine {
namespace {

using Op = EditOp;
// The texts passed here are string literals or elements of static arrays of literals, so the view
// stays valid for the whole run. Text that comes from an operation goes through `with_value`
// instead.
ActionName plain(std::string_view t) { return ActionName::plain(t); }

// Hands over both wordings with the count, leaving the choice to `ActionName`. The count is the
// number of list entries, not of distinct pages: {4, 7} passes 2, and so does {3, 3}.
ActionName name_of(const Op::RotatePages& o) { return ActionName::counted("Rotate page", "Rotate pages", o.pages.size()); }
ActionName name_of(const Op::DeletePages& o) { return ActionName::counted("Delete page", "Delete pages", o.pages.size()); }
ActionName name_of(const Op::MovePages& o) { return ActionName::counted("Move page", "Move pages", o.pages.size()); }
ActionName name_of(const Op::ReversePages&) { return plain("Reverse pages"); }
ActionName name_of(const Op::InsertBlankPage&) { return plain("Insert blank page"); }
ActionName name_of(const Op::DuplicatePages& o) { return ActionName::counted("Duplicate page", "Duplicate pages", o.pages.size()); }
// Counts the pages that give way, not those that come in: one page replaced by three passes 1.
ActionName name_of(const Op::ReplacePages& o) { return ActionName::counted("Replace page", "Replace pages", o.pages.size()); }
ActionName name_of(const Op::SetPageBoxes& o) {
    // Looks at which box is changed and not how, so dropping the crop box is named as a crop too.
    // Any other `box_kind`, including the default 0, gets the general name.
    if (o.box_kind == kCropBox) return ActionName::counted("Crop page", "Crop pages", o.pages.size());
    return plain("Set page boxes");
}
ActionName name_of(const Op::SetPageTransitions&) { return plain("Set page transitions"); }
ActionName name_of(const Op::SetMetadata& o) {
    // Byte comparison: "title" is another key than "Title".
    if (o.key == "Title") return plain("Change Title");
    if (o.key == "Author") return plain("Change Author");
    if (o.key == "Subject") return plain("Change Subject");
    if (o.key == "Keywords") return plain("Change Keywords");
    // Other keys travel as a value beside the pattern, so the fixed wording stays apart from the
    // document's own text: "Producer" is passed as the value for "Change {key}".
    return ActionName::with_value("Change {key}", o.key);
}
ActionName name_of(const Op::InsertPagesFromFile& o) { return ActionName::with_value("Insert pages from {name}", o.file_name); }
ActionName name_of(const Op::AddBookmark&) { return plain("Add bookmark"); }
ActionName name_of(const Op::RenameBookmark&) { return plain("Rename bookmark"); }
ActionName name_of(const Op::DeleteBookmark&) { return plain("Delete bookmark"); }
ActionName name_of(const Op::MoveBookmark&) { return plain("Move bookmark"); }
ActionName name_of(const Op::SetBookmarkDestination&) { return plain("Set bookmark destination"); }
ActionName name_of(const Op::BookmarksFromStructure&) { return plain("New bookmarks from structure"); }
ActionName name_of(const Op::SetPageLabels&) { return plain("Number pages"); }
ActionName name_of(const Op::AddMeasurement& o) {
    switch (o.measure_kind) {
        case 0: return plain("Measure distance");
        case 1: return plain("Measure perimeter");
        // Catches 2 and every higher number, so a further kind of measurement needs its own case
        // above or it will be called an area.
        default: return plain("Measure area");
    }
}
ActionName name_of(const Op::SetMeasurementScale&) { return plain("Set measurement scale"); }
// The kind alone is too broad for a name here, so the tool is first worked out from the comment's
// geometry and then gives the name.
ActionName name_of(const Op::AddComment& o) { return comment_tool_action_name(comment_tool_of(o.comment)); }
ActionName name_of(const Op::AddStamp&) { return plain("Add stamp"); }
ActionName name_of(const Op::DeleteComment&) { return plain("Delete comment"); }
ActionName name_of(const Op::EditCommentText&) { return plain("Edit comment"); }
ActionName name_of(const Op::ReplyToComment&) { return plain("Reply"); }
ActionName name_of(const Op::SetReviewStatus& o) {
    // Ordered by status number: 3 is "Set status Cancelled".
    static constexpr std::array<std::string_view, 5> kNames = {
        "Set status None", "Set status Accepted", "Set status Rejected", "Set status Cancelled",
        "Set status Completed"};
    // A status outside the table is named as status 0 rather than read past the end: 4 gives "Set
    // status Completed", 5 gives "Set status None".
    return plain(kNames[o.status < kNames.size() ? o.status : 0]);
}
ActionName name_of(const Op::EraseInk&) { return plain("Erase"); }
ActionName name_of(const Op::ReplaceTextComment&) { return plain("Replace text"); }
ActionName name_of(const Op::SetCheckmark& o) { return plain(o.marked ? "Mark with checkmark" : "Remove checkmark"); }
ActionName name_of(const Op::SetCommentLocked& o) { return plain(o.locked ? "Lock comment" : "Unlock comment"); }
ActionName name_of(const Op::MoveComment&) { return plain("Move comment"); }
ActionName name_of(const Op::ResizeComment&) { return plain("Resize comment"); }
// This and the next three kinds share one wording, so an undo name does not identify a kind; use
// `kind()` for that.
ActionName name_of(const Op::RestyleComment&) { return plain("Change comment properties"); }
ActionName name_of(const Op::SetFillColour&) { return plain("Change comment properties"); }
ActionName name_of(const Op::SetFontSize&) { return plain("Change comment properties"); }
ActionName name_of(const Op::SetNoteProperties&) { return plain("Change comment properties"); }
ActionName name_of(const Op::FillField& o) { return ActionName::with_value("Fill in {name}", o.name); }
ActionName name_of(const Op::ClearForm&) { return plain("Clear form"); }
ActionName name_of(const Op::AddField&) { return plain("Add field"); }
ActionName name_of(const Op::ChangeFieldProperties&) { return plain("Change field properties"); }
ActionName name_of(const Op::SetFieldImage& o) { return ActionName::with_value("Set the image of {name}", o.name); }
ActionName name_of(const Op::DuplicateField&) { return plain("Duplicate field"); }
// Despite the plural in the kind's name, the operation holds one field name, so there is no list
// to count.
ActionName name_of(const Op::DeleteFields&) { return plain("Delete field"); }
ActionName name_of(const Op::SetTabOrder&) { return plain("Set tab order"); }
ActionName name_of(const Op::ChangeInitialView&) { return plain("Change initial view"); }
ActionName name_of(const Op::AutoTagText&) { return plain("Automatically tag text"); }
ActionName name_of(const Op::SetAltText&) { return plain("Set alternate text"); }
ActionName name_of(const Op::TagFormFields&) { return plain("Tag form fields"); }
ActionName name_of(const Op::ChangeTagProperties&) { return plain("Change tag properties"); }
ActionName name_of(const Op::MoveTag&) { return plain("Move object"); }
ActionName name_of(const Op::MarkFigureDecorative&) { return plain("Mark figure as decorative"); }
ActionName name_of(const Op::MarkContentAsArtifact&) { return plain("Mark content as artifact"); }
ActionName name_of(const Op::SetDocumentJavaScript& o) {
    // Tests whether code is present, not whether it has any text: an empty string still counts as
    // an edit, and only an absent value as a deletion.
    return plain(o.code ? "Edit document JavaScript" : "Delete document JavaScript");
}
ActionName name_of(const Op::EditFieldScript& o) { return ActionName::with_value("Edit script of {name}", o.name); }
ActionName name_of(const Op::ConvertToPdfA& o) { return ActionName::with_value("Save as {level}", o.pdfa3 ? "PDF/A-3b" : "PDF/A-2b"); }
ActionName name_of(const Op::RunJavaScript&) { return plain("Run JavaScript"); }
ActionName name_of(const Op::RunFormScript&) { return plain("Run form script"); }
ActionName name_of(const Op::RecognizeText&) { return plain("Recognize text"); }
ActionName name_of(const Op::ReplaceParagraphText&) { return plain("Edit text"); }
ActionName name_of(const Op::EditImage& o) {
    // Listed in the order of the alternatives in `ImageAction::action`. The compiler does not
    // compare the two lists, so reordering or adding an alternative there needs the same change
    // here.
    static constexpr std::array<std::string_view, 6> kNames = {
        "Move image", "Rotate image", "Flip image", "Crop image", "Replace image", "Delete image"};
    // The index needs no range check while the six names match the six alternatives: a `Crop` has
    // index 3 and gives "Crop image".
    return plain(kNames[o.action.action.index()]);
}
ActionName name_of(const Op::MoveObjects& o) { return ActionName::counted("Move object", "Move objects", o.objects.size()); }
ActionName name_of(const Op::EditParagraph&) { return plain("Edit text"); }
ActionName name_of(const Op::LoadDocumentFont&) { return plain("Load document font"); }
// The same wording as `SetTabOrder`, which sets the order for whole pages, while this kind moves
// one field.
ActionName name_of(const Op::MoveFieldInTabOrder&) { return plain("Set tab order"); }
ActionName name_of(const Op::SetHeaderFooter& o) { return plain(o.update ? "Update header & footer" : "Add header & footer"); }
ActionName name_of(const Op::SetWatermark& o) { return plain(o.update ? "Update watermark" : "Add watermark"); }
ActionName name_of(const Op::SetBackground& o) { return plain(o.update ? "Update background" : "Add background"); }
ActionName name_of(const Op::RemovePageMarks& o) {
    if (o.mark == 0) return plain("Remove header & footer");
    if (o.mark == 1) return plain("Remove watermark");
    // Reached by mark 2 and by any higher number.
    return plain("Remove background");
}
ActionName name_of(const Op::AddTextBox&) { return plain("Add text"); }
ActionName name_of(const Op::AddPicture&) { return plain("Add image"); }
ActionName name_of(const Op::EditAddedItem&) { return plain("Edit content"); }
ActionName name_of(const Op::DeleteAddedItem&) { return plain("Delete content"); }
ActionName name_of(const Op::ReplaceImage&) { return plain("Replace image"); }
ActionName name_of(const Op::ApplyRedactions&) { return plain("Apply redactions"); }
ActionName name_of(const Op::RemoveRedactionMarks&) { return plain("Remove redaction marks"); }
ActionName name_of(const Op::AddLink&) { return plain("Add link"); }
ActionName name_of(const Op::ChangeLinkProperties&) { return plain("Change link properties"); }
ActionName name_of(const Op::DeleteLink&) { return plain("Delete link"); }
ActionName name_of(const Op::RemoveAllLinks&) { return plain("Remove all links"); }
// Counts addresses, not the areas they cover: one address broken over two lines has two areas but
// passes 1.
ActionName name_of(const Op::CreateWebLinks& o) { return ActionName::counted("Create link", "Create links", o.found.size()); }
ActionName name_of(const Op::ImportFormData& o) { return ActionName::with_value("Import {name}", o.file_name); }
ActionName name_of(const Op::RemoveHiddenInformation&) { return plain("Remove hidden information"); }
ActionName name_of(const Op::SanitizeDocument&) { return plain("Sanitize document"); }
ActionName name_of(const Op::ConvertToStaticForm&) { return plain("Convert to a static form"); }
ActionName name_of(const Op::Flatten& o) {
    if (o.comments && !o.form_fields) return plain("Flatten comments");
    if (o.form_fields && !o.comments) return plain("Flatten form fields");
    // Covers both switches on and both off, since the two tests above each need exactly one of
    // them.
    return plain("Flatten");
}
ActionName name_of(const Op::FlattenFillAndSign&) { return plain("Flatten Fill & Sign"); }
ActionName name_of(const Op::ProtectWithPassword&) { return plain("Protect with password"); }
ActionName name_of(const Op::RemoveSecurity&) { return plain("Remove security"); }
// The pattern is nothing but the value, so the batch's own name becomes the whole undo name. The
// operations inside are not asked for theirs.
ActionName name_of(const Op::Batch& o) { return ActionName::with_value("{batch}", o.name); }

}  // namespace

// The compiler picks a `name_of` overload for each alternative, so a kind without one stops the
// build instead of going unnamed at run time. The overloads must stand above this method, because
// the lambda finds them by ordinary lookup, and each must return `ActionName`, as `std::visit`
// needs one result type.
ActionName EditOp::action_name() const {
    return std::visit([](const auto& op) { return name_of(op); }, data);
}

}  // namespace folionix::engine
