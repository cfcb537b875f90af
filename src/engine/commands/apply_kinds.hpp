/*
 * Declares the functions that carry out edit operations on a document, chosen by overload on the
 * operation's type. They share one shape: the document is changed in place, the operation is read
 * only, and an error in the result means the edit is refused. The context carries what outlives a
 * single call or comes from the running command, such as page ids, progress, notes for the user
 * and the script host, which is null while scripts may not run. Two further functions deal with
 * field appearances after a change: the first asks whether fields are left undrawn, the second
 * settles them.
 */
#pragma once

// One apply_kind overload per kind of edit operation. Dispatch visits the operation, so a kind
// without its overload does not compile; each area defines its overloads in its own file
// (apply_<area>.cpp beside this one; the form-data import's in exchange/apply_import_data.cpp).

#include "cos/document.hpp"
#include "engine/commands/change_context.hpp"
#include "engine/commands/edit_op.hpp"

namespace folionix::engine {

// Pages
Result<void> apply_kind(cos::Document& document, const EditOp::RotatePages& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::DeletePages& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::MovePages& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::ReversePages& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::InsertBlankPage& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::DuplicatePages& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::ReplacePages& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::SetPageBoxes& op, ChangeContext& context);
// The effect is optional, while the display time is handed on either way.
Result<void> apply_kind(cos::Document& document, const EditOp::SetPageTransitions& op, ChangeContext& context);

// Document information and outline
Result<void> apply_kind(cos::Document& document, const EditOp::SetMetadata& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::InsertPagesFromFile& op, ChangeContext& context);
// An empty parent path means the top level. Adding at its end takes a shorter route that does not
// walk the outline.
Result<void> apply_kind(cos::Document& document, const EditOp::AddBookmark& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::RenameBookmark& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::DeleteBookmark& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::MoveBookmark& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::SetBookmarkDestination& op, ChangeContext& context);
// Takes nothing from the operation: the headings are read from the document's tags at the time of
// the call, so edits that change those tags must come first.
Result<void> apply_kind(cos::Document& document, const EditOp::BookmarksFromStructure& op, ChangeContext& context);
// The style arrives as a plain number and is checked against the last known style before use.
Result<void> apply_kind(cos::Document& document, const EditOp::SetPageLabels& op, ChangeContext& context);

// Measurements and comments
Result<void> apply_kind(cos::Document& document, const EditOp::AddMeasurement& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::SetMeasurementScale& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::AddComment& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::AddStamp& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::DeleteComment& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::EditCommentText& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::ReplyToComment& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::SetReviewStatus& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::EraseInk& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::ReplaceTextComment& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::SetCheckmark& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::SetCommentLocked& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::MoveComment& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::ResizeComment& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::RestyleComment& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::SetFillColour& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::SetFontSize& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::SetNoteProperties& op, ChangeContext& context);

// Form fields
// Whether the form asks readers for appearances because a field's value has a character no
// face drew; after a change that leaves no such field, settle_asked_appearances draws the
// form's appearances itself and withdraws the request (see EditOp::apply).
bool asks_for_undrawn_fields(const cos::Document& document);
// Works with scripts off too: a null script host in the context is replaced by a runner that runs
// none.
Result<void> settle_asked_appearances(cos::Document& document, ChangeContext& context);
// Works in three steps whose order matters: the field gets its value, the XFA data gets the same
// value, then the form's own events run on the result. The events are skipped when the script host
// is null or the document has no XFA. A later step can fail after an earlier one has changed the
// document, so after an error the working copy must not be kept.
Result<void> apply_kind(cos::Document& document, const EditOp::FillField& op, ChangeContext& context);
// Resets the fields named in the operation. The context is not used, so the script host is not
// handed to the reset.
Result<void> apply_kind(cos::Document& document, const EditOp::ClearForm& op, ChangeContext& context);
// The field kind is translated by a chain of type tests whose last branch makes a signature field.
// A new kind needs its own branch there, or it becomes a signature field.
Result<void> apply_kind(cos::Document& document, const EditOp::AddField& op, ChangeContext& context);
// Starts from the full patch, if there is one, and lets the separately given members override it:
// a full patch with tooltip A and a separate tooltip B gives B. Flag changes are not overridden
// but appended after those of the full patch. A rectangle without a widget number goes to widget
// 0.
Result<void> apply_kind(cos::Document& document, const EditOp::ChangeFieldProperties& op, ChangeContext& context);
// The picture's width and height are read back from the stored image object. An entry that is
// missing, not an integer, below 1 or above 0xFFFFFFFF counts as 1, so 640 stays 640 and 0 becomes
// 1. The form is laid out again only if the picture was written to the XFA data and the form is
// classified as laid out. Notes from that layout are appended to the context's form notes.
Result<void> apply_kind(cos::Document& document, const EditOp::SetFieldImage& op, ChangeContext& context);
// Succeeds only if at least one copy was added.
Result<void> apply_kind(cos::Document& document, const EditOp::DuplicateField& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::DeleteFields& op, ChangeContext& context);
// The order is a plain number, refused when it is above TabOrder::Unspecified, before it is cast.
Result<void> apply_kind(cos::Document& document, const EditOp::SetTabOrder& op, ChangeContext& context);
// Defined with the document-level records, not with the form edits it is listed among.
Result<void> apply_kind(cos::Document& document, const EditOp::ChangeInitialView& op, ChangeContext& context);

// Structure tags
Result<void> apply_kind(cos::Document& document, const EditOp::AutoTagText& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::SetAltText& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::TagFormFields& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::ChangeTagProperties& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::MoveTag& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::MarkFigureDecorative& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::MarkContentAsArtifact& op, ChangeContext& context);

// Scripts and standards
Result<void> apply_kind(cos::Document& document, const EditOp::SetDocumentJavaScript& op, ChangeContext& context);
// Recalculates the form once the script is stored, so the new script takes effect within the same
// edit. An error in that calculation fails the edit even though the script was already set.
Result<void> apply_kind(cos::Document& document, const EditOp::EditFieldScript& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::ConvertToPdfA& op, ChangeContext& context);
// Runs no script for the operation itself: it applies the field changes the operation already
// carries, then recalculates. Progress is reported field by field, and the last twentieth is left
// for the calculations.
Result<void> apply_kind(cos::Document& document, const EditOp::RunJavaScript& op, ChangeContext& context);
// Refused at once when the script host is null. Otherwise the form template is fetched first,
// since the event runs against it.
Result<void> apply_kind(cos::Document& document, const EditOp::RunFormScript& op, ChangeContext& context);

// Page content
Result<void> apply_kind(cos::Document& document, const EditOp::RecognizeText& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::ReplaceParagraphText& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::EditImage& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::MoveObjects& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::EditParagraph& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::LoadDocumentFont& op, ChangeContext& context);
// Defined with the form edits. The operation's earlier flag gives the direction of the move.
Result<void> apply_kind(cos::Document& document, const EditOp::MoveFieldInTabOrder& op, ChangeContext& context);

// Page marks
Result<void> apply_kind(cos::Document& document, const EditOp::SetHeaderFooter& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::SetWatermark& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::SetBackground& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::RemovePageMarks& op, ChangeContext& context);

// Added content
Result<void> apply_kind(cos::Document& document, const EditOp::AddTextBox& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::AddPicture& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::EditAddedItem& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::DeleteAddedItem& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::ReplaceImage& op, ChangeContext& context);

// Redaction, links, form data, clean-up and flattening
Result<void> apply_kind(cos::Document& document, const EditOp::ApplyRedactions& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::RemoveRedactionMarks& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::AddLink& op, ChangeContext& context);
// Target, rectangle and look are each optional, and an absent one is passed on as unset.
Result<void> apply_kind(cos::Document& document, const EditOp::ChangeLinkProperties& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::DeleteLink& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::RemoveAllLinks& op, ChangeContext& context);
// One address that fails the check refuses the whole operation, before any link is made.
Result<void> apply_kind(cos::Document& document, const EditOp::CreateWebLinks& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::ImportFormData& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::RemoveHiddenInformation& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::SanitizeDocument& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::ConvertToStaticForm& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::Flatten& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::FlattenFillAndSign& op, ChangeContext& context);

// Security
Result<void> apply_kind(cos::Document& document, const EditOp::ProtectWithPassword& op, ChangeContext& context);
Result<void> apply_kind(cos::Document& document, const EditOp::RemoveSecurity& op, ChangeContext& context);

// Batches
Result<void> apply_kind(cos::Document& document, const EditOp::Batch& op, ChangeContext& context);

}  // namespace folionix::engine
