/*
 * Carries any single edit as one value: EditOp wraps a variant of plain records, and the record's
 * place in that variant is the number by which receiving code can dispatch. The records hold data
 * and do no work, so checking page numbers, ranges and null buffers falls to the code that builds
 * and applies them. Large files travel as SharedBytes pointers to immutable buffers, which keeps
 * copies cheap. Batch holds further operations, so one EditOp can be a whole tree.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/edit_records.hpp"

namespace folionix::engine {

// One change to a document, as the interface hands it to the session. The kinds keep their order
// everywhere: undo names are looked up and application dispatches by it.
//
// Copying an operation copies all it owns: texts, lists and nested records are duplicated
// (a batch's operations included), shared bytes are shared, absent values stay absent.
struct EditOp {
    // These declarations stand in the order of Kind below, but only Kind sets the numbers. A
    // record declared here and left out of Kind compiles, yet cannot be stored in an EditOp.
    struct RotatePages { PageList pages; std::int64_t degrees = 0; };
    struct DeletePages { PageList pages; };
    struct MovePages { PageList pages; std::uint64_t target = 0; };
    struct ReversePages { PageList pages; };
    struct InsertBlankPage { std::uint64_t position = 0; double width = 0, height = 0; };
    struct DuplicatePages { std::uint64_t first = 0, second = 0; PageList pages; };
    // The source bytes are const and common to all copies of the operation: to change them, build
    // a new buffer and assign it. A default source is a null pointer, not an empty file.
    struct ReplacePages { PageList pages; std::string source_name; PageList source_pages; SharedBytes source; };
    struct SetPageBoxes { std::array<std::uint64_t, 5> boxes{}; PageList pages; bool crop = false; };
    struct SetPageTransitions { PageList pages; Transition transition; };
    struct ChangeMetadata { std::string key; std::string value; };
    // An absent source_pages and an empty list are different values, so code that builds or
    // applies this must not turn one into the other.
    struct InsertPagesFrom { std::string source_name; std::optional<PageList> source_pages; SharedBytes source; std::uint64_t position = 0; bool before = false; };
    struct AddBookmark { BookmarkPath path; std::string title; std::uint64_t page = 0, position = 0; };
    struct RenameBookmark { BookmarkPath path; std::string title; };
    struct DeleteBookmark { BookmarkPath path; };
    struct MoveBookmark { BookmarkPath path; BookmarkPath target; std::uint64_t position = 0; };
    struct SetBookmarkDestination { BookmarkPath path; std::uint64_t page = 0; };
    // An empty record: the alternative's index is the whole message.
    struct BookmarksFromStructure {};
    struct NumberPages { std::string prefix; std::uint64_t first_page = 0, last_page = 0; std::uint32_t first_number = 1; std::uint8_t style = 0; };
    struct AddMeasurement { Measurement measurement; };
    struct SetMeasurementScale { std::string name; MeasurementScale scale; std::uint64_t page = 0; Rect viewport; };
    // The geometry is a variant whose first alternative is StickyNote, so a comment whose geometry
    // was never assigned is a sticky note at 0, 0.
    struct AddComment { NewComment comment; };
    struct AddStamp { std::string name, subject, author; SharedBytes picture; std::uint64_t page = 0, rotation = 0; Rect rect; };
    // A default ItemRef reads as page 0, index 0, which nothing tells apart from a real first
    // item, so the builder must set both.
    struct DeleteComment { ItemRef comment; };
    struct SetCommentText { std::string text; ItemRef comment; };
    struct ReplyToComment { std::string author, text; ItemRef comment; };
    struct SetReviewStatus { std::string author; ItemRef comment; std::uint8_t state = 0; };
    struct EraseInk { std::vector<Pair> path; std::array<std::uint64_t, 2> target{}; double radius = 0; };
    struct AddReplaceText { std::vector<Quad> quads; std::string author, text; std::uint64_t page = 0; std::array<double, 4> style{}; };
    struct SetCheckmark { std::string author; ItemRef comment; bool marked = false; };
    struct SetCommentLocked { ItemRef comment; bool locked = false; };
    struct MoveComment { ItemRef comment; Pair offset; };
    struct ResizeComment { ItemRef comment; Rect rect; };
    struct SetLineEndings { std::optional<std::array<std::uint64_t, 3>> dash; std::uint64_t start = 0, end = 0; double leader = 0, width = 0; std::optional<std::vector<std::uint8_t>> raw; ItemRef comment; };
    // No colour is an absent optional; {0, 0, 0} is a colour that was given.
    struct SetFillColour { std::optional<std::array<std::uint64_t, 3>> colour; ItemRef comment; };
    struct SetFontSize { ItemRef comment; double size = 0; };
    struct SetNoteIcon { std::optional<std::string> icon, label; ItemRef comment; std::uint8_t kind = 0; };
    // A FieldValue that was never assigned is a Text with an empty string, not an unchecked Check.
    struct FillInField { std::string field; FieldValue value; };
    struct ClearForm { std::optional<std::vector<std::string>> fields; };
    struct AddField { std::optional<std::string> name; NewFieldKind kind; std::uint64_t page = 0; Rect rect; };
    // Since absent means unchanged, a tooltip set to "" is a change while an absent tooltip is
    // none.
    struct ChangeFieldProperties { std::string field; FieldPropertiesChange change; };
    struct SetFieldImage { std::string field; SharedBytes image; };
    struct DuplicateField { std::string field; PageList pages; };
    struct DeleteField { std::string field; };
    struct SetTabOrder { PageList pages; std::uint8_t order = 0; };
    struct ChangeInitialView { InitialViewSettings settings; };
    struct AutoTagText {};
    // The tag is a bare 32-bit number here and in MarkFigureDecorative, while ChangeTagProperties
    // and MoveTag take a cos::ObjectId.
    struct SetAlternateText { std::optional<std::string> text; std::uint32_t tag = 0; };
    struct TagFormFields {};
    struct ChangeTagProperties { std::optional<std::string> text; cos::ObjectId tag; std::uint8_t property = 0; };
    struct MoveTag { cos::ObjectId tag; cos::ObjectId target; std::uint8_t placement = 0; };
    struct MarkFigureDecorative { std::uint32_t tag = 0; };
    struct MarkContentArtifact { cos::ObjectId object; };
    struct SetDocumentScript { std::string name; std::optional<std::string> script; };
    struct SetFieldScript { std::string field, trigger; std::optional<std::string> script; };
    struct SaveAsPdfA { bool level_3b = false; };
    struct RunJavaScript { std::vector<ScriptEntry> scripts; };
    struct RunFormScript { std::string field, script; };
    struct RecognizeText { std::vector<RecognisedText> texts; std::uint64_t page = 0; };
    struct EditParagraphText { std::string text; Pair at; };
    struct EditImage { ImageOperation operation; Pair at; };
    struct MoveObjects { std::vector<Pair> objects; std::uint64_t page = 0; Pair offset; };
    struct EditTextBlock { TextBlock block; std::string text; Pair at; };
    struct LoadDocumentFont { SharedBytes font; };
    struct SetFieldTabOrder { std::string field; std::uint8_t setting = 0; };
    struct SetHeaderFooter { PageList pages; HeaderFooterSettings settings; std::array<double, 2> values{}; bool update = false; };
    struct SetWatermark { PageList pages; std::string text; std::optional<std::array<double, 3>> placement; std::array<double, 4> values{}; std::optional<std::string> font; SharedBytes image; bool update = false; };
    // The name and the bytes are present or absent together, though the pointer inside a present
    // pair can still be null.
    struct SetBackground { PageList pages; std::optional<std::pair<std::string, SharedBytes>> source; std::array<double, 4> values{}; bool update = false; };
    // One value names one decoration, so removing the header and footer as well as the watermark
    // takes two of these, 0 and 1, for example in a Batch.
    struct RemoveDecoration { std::uint8_t which = 0; };  // 0 header and footer, 1 watermark, 2 background
    struct AddTextItem { TextItem item; std::uint64_t page = 0; };
    struct AddImageItem { std::optional<Rect> rect; std::string name; SharedBytes image; std::uint64_t page = 0; };
    struct EditAddedItem { std::variant<TextItem, PictureItem> item; ItemRef target; };
    struct DeleteAddedItem { ItemRef target; };
    struct ReplaceImage { std::string name; SharedBytes image; Pair at; };
    struct ApplyRedactions { std::optional<PageList> pages; };
    struct RemoveRedactionMarks {};
    struct AddLink { LinkAction action; std::array<double, 5> values{}; std::uint64_t page = 0; std::array<double, 4> border{}; };
    // Each optional stands alone: a new rect with no action or style is a complete change.
    struct ChangeLinkProperties { std::optional<Rect> rect; std::optional<LinkAction> action; std::optional<std::array<double, 4>> style; Pair link; };
    struct DeleteLink { Pair link; };
    struct RemoveAllLinks { std::optional<PageList> pages; };
    struct CreateLinks { std::vector<LinkDescription> links; std::array<double, 5> values{}; };
    struct ImportFormData { std::string file_name; SharedBytes file; };
    struct RemoveHiddenInformation { std::vector<std::uint8_t> options; };
    struct SanitizeDocument {};
    struct ConvertToStaticForm {};
    struct Flatten { bool comments = false, fields = false; };
    struct FlattenFillSign {};
    struct ProtectWithPassword { ProtectionSettings settings; };
    struct RemoveSecurity {};
    // EditOp is still incomplete here. std::vector accepts an incomplete element type in its
    // declaration and keeps its elements on the heap, so the type can contain itself; a
    // std::optional or std::array of EditOp would not compile. Batches can nest, so code that
    // walks every operation has to recurse. kind() gives 88 for a batch, whatever it holds.
    struct Batch { std::string name; std::vector<EditOp> ops; };

    using Kind = std::variant<
        RotatePages, DeletePages, MovePages, ReversePages, InsertBlankPage, DuplicatePages,
        ReplacePages, SetPageBoxes, SetPageTransitions, ChangeMetadata, InsertPagesFrom,
        AddBookmark, RenameBookmark, DeleteBookmark, MoveBookmark, SetBookmarkDestination,
        BookmarksFromStructure, NumberPages, AddMeasurement, SetMeasurementScale, AddComment,
        AddStamp, DeleteComment, SetCommentText, ReplyToComment, SetReviewStatus, EraseInk,
        AddReplaceText, SetCheckmark, SetCommentLocked, MoveComment, ResizeComment,
        SetLineEndings, SetFillColour, SetFontSize, SetNoteIcon, FillInField, ClearForm, AddField,
        ChangeFieldProperties, SetFieldImage, DuplicateField, DeleteField, SetTabOrder,
        ChangeInitialView, AutoTagText, SetAlternateText, TagFormFields, ChangeTagProperties,
        MoveTag, MarkFigureDecorative, MarkContentArtifact, SetDocumentScript, SetFieldScript,
        SaveAsPdfA, RunJavaScript, RunFormScript, RecognizeText, EditParagraphText, EditImage,
        MoveObjects, EditTextBlock, LoadDocumentFont, SetFieldTabOrder, SetHeaderFooter,
        SetWatermark, SetBackground, RemoveDecoration, AddTextItem, AddImageItem, EditAddedItem,
        DeleteAddedItem, ReplaceImage, ApplyRedactions, RemoveRedactionMarks, AddLink,
        ChangeLinkProperties, DeleteLink, RemoveAllLinks, CreateLinks, ImportFormData,
        RemoveHiddenInformation, SanitizeDocument, ConvertToStaticForm, Flatten, FlattenFillSign,
        ProtectWithPassword, RemoveSecurity, Batch>;

    // The alternatives are distinct types, so one can be picked by type:
    // EditOp{EditOp::DeletePages{{2, 5}}} holds pages 2 and 5, and its kind() is 1, the second
    // place in the list.
    Kind data;

    // The kind's number, 0 to 88.
    std::size_t kind() const { return data.index(); }
};

// To add a kind, declare its record, put it into Kind and raise this count. The assertion catches
// a changed count and nothing else: swapping two alternatives still leaves 89 and compiles, yet
// changes the numbers that undo names and dispatch go by.
inline constexpr std::size_t edit_op_kinds = 89;
static_assert(std::variant_size_v<EditOp::Kind> == edit_op_kinds);

}  // namespace folionix::engine
