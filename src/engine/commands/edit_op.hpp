/*
 * Represents a document change as a value: one variant holds one of 89 plain records, and the
 * wrapper around it gives them all the same few calls. A caller fills in a record, lets it convert
 * to the wrapper and hands that on. From then on the variant's index is the kind's number and
 * selects its printable name, while undo naming and application reach the record itself through
 * `std::visit`. The wrapper has no state besides the variant. A batch holds further operations, so
 * the type is recursive and its copies go all the way down.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/commands/action_name.hpp"
#include "engine/commands/change_class.hpp"
#include "engine/commands/edit_records.hpp"
#include "engine/document/security_settings.hpp"
#include "engine/error.hpp"

namespace folionix::cos {
// A forward declaration is enough here because `apply` takes the document by reference; code that
// uses its members needs the full definition.
class Document;
}

namespace folionix::engine {

struct ChangeContext;

// One change to a document, as the interface hands it to the session. Kinds are numbered 0 to
// 88 by their place in `Kind`; undo names, change classes and application follow that number,
// and each kind states its own number so that a kind moved out of place fails to compile.
//
// Copying an operation copies all it owns: texts, lists and nested records are duplicated
// (a batch's operations included), shared bytes are shared, absent values stay absent.
struct EditOp {
    // Pages
    struct RotatePages { static constexpr std::uint8_t number = 0; PageList pages; std::int64_t degrees = 0; };
    struct DeletePages { static constexpr std::uint8_t number = 1; PageList pages; };
    struct MovePages { static constexpr std::uint8_t number = 2; PageList pages; std::uint64_t to = 0; };
    struct ReversePages { static constexpr std::uint8_t number = 3; PageList pages; };
    // The default size is US Letter at 72 units to the inch: 8.5 × 72 = 612 and 11 × 72 = 792.
    struct InsertBlankPage { static constexpr std::uint8_t number = 4; std::uint64_t at = 0; double width = 612, height = 792; };
    // An absent `to` is a different value from 0, so "no position given" cannot be mistaken for
    // the front of the document.
    struct DuplicatePages { static constexpr std::uint8_t number = 5; std::optional<std::uint64_t> to; PageList pages; };
    // Two separate lists: `pages` are the pages being replaced, and the undo name counts these;
    // `source_pages` belongs to the file in `bytes`. `bytes` is a null pointer until a caller sets
    // it.
    struct ReplacePages { static constexpr std::uint8_t number = 6; PageList pages; std::string file_name; PageList source_pages; SharedBytes bytes; };
    // A `change` left unset is its variant's first alternative, `Remove`, so a record without a
    // rectangle or margins asks for the box to be dropped. `box_kind` starts at 0, which is not
    // `kCropBox` (1); a crop must set it.
    struct SetPageBoxes { static constexpr std::uint8_t number = 7; BoxChange change; PageList pages; std::uint8_t box_kind = 0; };
    struct SetPageTransitions { static constexpr std::uint8_t number = 8; PageList pages; Transition transition; };
    // Document information and outline
    struct SetMetadata { static constexpr std::uint8_t number = 9; std::string key; std::string value; };
    // An absent `pages` and an empty one are distinct values, and copying keeps the difference.
    // `file_name` feeds the undo name; the contents come from `bytes`.
    struct InsertPagesFromFile { static constexpr std::uint8_t number = 10; std::string file_name; std::optional<PageList> pages; SharedBytes bytes; std::uint64_t at = 0; bool keep_field_names = false; };
    // A path is followed from the outline root: {2, 0} takes child 2, then child 0 of that one. An
    // empty `parent` takes no step and so stands for the root itself.
    struct AddBookmark { static constexpr std::uint8_t number = 11; OutlinePath parent; std::string title; std::uint64_t at = 0; std::uint64_t page = 0; };
    struct RenameBookmark { static constexpr std::uint8_t number = 12; OutlinePath path; std::string title; };
    struct DeleteBookmark { static constexpr std::uint8_t number = 13; OutlinePath path; };
    struct MoveBookmark { static constexpr std::uint8_t number = 14; OutlinePath path; OutlinePath new_parent; std::uint64_t at = 0; };
    struct SetBookmarkDestination { static constexpr std::uint8_t number = 15; OutlinePath path; std::uint64_t page = 0; };
    struct BookmarksFromStructure { static constexpr std::uint8_t number = 16; };
    struct SetPageLabels { static constexpr std::uint8_t number = 17; std::string prefix; std::uint64_t first_page = 0; std::uint64_t last_page = 0; std::uint32_t start = 1; std::uint8_t style = 0; };
    // Measurements
    struct AddMeasurement { static constexpr std::uint8_t number = 18; CommentStyle style{}; std::vector<Point> vertices{}; MeasureScale scale{}; std::string label{}; std::string author{}; std::uint64_t page = 0; std::uint8_t measure_kind = 0; };
    struct SetMeasurementScale { static constexpr std::uint8_t number = 19; std::string name; MeasureScale scale; std::uint64_t page = 0; Rect area; };
    // Comments
    struct AddComment { static constexpr std::uint8_t number = 20; NewComment comment; };
    // The record puts no order on the two corners, unlike `Rect`, which is lower left and then
    // upper right. Code that needs a `Rect` has to sort the coordinates: corners (90, 10) and (20,
    // 50) span 20, 10, 90, 50.
    struct AddStamp { static constexpr std::uint8_t number = 21; std::string label{}; PictureSource picture{}; std::string author{}; std::uint64_t page = 0; Point corner_a{}; Point corner_b{}; };
    // The reference is a position in the page's /Annots order, not a lasting identity. Once the
    // annotation at index 1 leaves that array, the one formerly at index 2 is found at index 1, so
    // references taken earlier have to be worked out again.
    struct DeleteComment { static constexpr std::uint8_t number = 22; CommentRef comment; };
    struct EditCommentText { static constexpr std::uint8_t number = 23; std::string text; CommentRef comment; };
    struct ReplyToComment { static constexpr std::uint8_t number = 24; std::string text; std::string author; CommentRef comment; };
    struct SetReviewStatus { static constexpr std::uint8_t number = 25; std::string author; CommentRef comment; std::uint8_t status = 0; };
    struct EraseInk { static constexpr std::uint8_t number = 26; std::vector<Point> path; CommentRef comment; double width = 0; };
    // Carries two looks because the strike-out and the caret are styled separately. Each entry of
    // `quads` is eight numbers, the four corners of one piece of text, so text running over three
    // lines can be given as three entries.
    struct ReplaceTextComment { static constexpr std::uint8_t number = 27; CommentStyle strike_style{}; CommentStyle caret_style{}; std::vector<Quad> quads{}; std::string replacement{}; std::string author{}; std::uint64_t page = 0; };
    struct SetCheckmark { static constexpr std::uint8_t number = 28; std::string author; CommentRef comment; bool marked = false; };
    struct SetCommentLocked { static constexpr std::uint8_t number = 29; CommentRef comment; bool locked = false; };
    struct MoveComment { static constexpr std::uint8_t number = 30; CommentRef comment; double dx = 0; double dy = 0; };
    struct ResizeComment { static constexpr std::uint8_t number = 31; CommentRef comment; Rect rect; };
    // Presence is what counts in each optional: an opacity of 0 or an empty list of line endings
    // is a value that was set, while an absent one carries no value. Test with `has_value`, not
    // against zero or emptiness.
    struct RestyleComment { static constexpr std::uint8_t number = 32; std::optional<Colour> colour{}; std::optional<double> opacity{}; std::optional<double> width{}; std::optional<std::vector<std::uint8_t>> line_endings{}; std::optional<std::string> border_style{}; CommentRef comment; };
    // An absent colour is not black; black is present as {0, 0, 0}.
    struct SetFillColour { static constexpr std::uint8_t number = 33; std::optional<Colour> colour; CommentRef comment; };
    struct SetFontSize { static constexpr std::uint8_t number = 34; CommentRef comment; double size = 12; };
    struct SetNoteProperties { static constexpr std::uint8_t number = 35; std::optional<std::string> author; std::optional<std::string> subject; CommentRef comment; std::uint8_t icon = 255; };
    // Form fields and form scripts
    struct FillField { static constexpr std::uint8_t number = 36; std::string name; FieldValue value; };
    struct ClearForm { static constexpr std::uint8_t number = 37; std::optional<std::vector<std::string>> names; };
    // `field` left unset is a single-line text field: the variant makes its first alternative,
    // `Text`, with `multiline` false.
    struct AddField { static constexpr std::uint8_t number = 38; std::optional<std::string> name; NewField field; std::uint64_t page = 0; Rect rect; };
    // `FieldPatch` here is the engine's own record, not the type of the same name in `forms`; the
    // engine's record holds one of those through its `full` member.
    struct ChangeFieldProperties { static constexpr std::uint8_t number = 39; std::string name; Boxed<FieldPatch> patch; };
    struct SetFieldImage { static constexpr std::uint8_t number = 40; std::string name; SharedBytes picture; };
    struct DuplicateField { static constexpr std::uint8_t number = 41; std::string name; PageList pages; };
    struct DeleteFields { static constexpr std::uint8_t number = 42; std::string name; };
    struct SetTabOrder { static constexpr std::uint8_t number = 43; PageList pages; std::uint8_t order = 0; };
    struct ChangeInitialView { static constexpr std::uint8_t number = 44; Boxed<ViewSettings> settings; };
    // Structure tags
    struct AutoTagText { static constexpr std::uint8_t number = 45; };
    // The element is named by its object number alone, as in `MarkFigureDecorative`. The other tag
    // kinds carry a `TagId`, which has a generation number too.
    struct SetAltText { static constexpr std::uint8_t number = 46; std::optional<std::string> alt; std::uint32_t element = 0; };
    struct TagFormFields { static constexpr std::uint8_t number = 47; };
    struct ChangeTagProperties { static constexpr std::uint8_t number = 48; std::optional<std::string> text; TagId element; std::uint8_t property = 0; };
    struct MoveTag { static constexpr std::uint8_t number = 49; TagId tag; TagId anchor; bool after = false; };
    struct MarkFigureDecorative { static constexpr std::uint8_t number = 50; std::uint32_t element = 0; };
    struct MarkContentAsArtifact { static constexpr std::uint8_t number = 51; TagId element; };
    // Scripts and standards
    struct SetDocumentJavaScript { static constexpr std::uint8_t number = 52; std::string name; std::optional<std::string> code; };
    // The undo name is the same whether `code` is present or absent, unlike
    // `SetDocumentJavaScript`, whose name tells an edit from a deletion.
    struct EditFieldScript { static constexpr std::uint8_t number = 53; std::string name; std::string trigger; std::optional<std::string> code; };
    // True names the result PDF/A-3b in the undo step, false PDF/A-2b.
    struct ConvertToPdfA { static constexpr std::uint8_t number = 54; bool pdfa3 = false; };
    // Carries what a script changed, field by field, and not the script's source. Within an entry,
    // an absent part means that the script left it alone.
    struct RunJavaScript { static constexpr std::uint8_t number = 55; std::vector<js::FieldChange> changes; };
    struct RunFormScript { static constexpr std::uint8_t number = 56; std::string target; std::string event; };
    // Page content
    struct RecognizeText { static constexpr std::uint8_t number = 57; std::vector<RecognisedWord> words; std::uint64_t page = 0; };
    struct ReplaceParagraphText { static constexpr std::uint8_t number = 58; std::string text; std::uint64_t page = 0; std::uint64_t block = 0; };
    // The alternative held inside `action` chooses the undo name by its position, so the order of
    // the alternatives in `ImageAction` matters beyond that record.
    struct EditImage { static constexpr std::uint8_t number = 59; ImageAction action; std::uint64_t page = 0; std::uint64_t image = 0; };
    struct MoveObjects { static constexpr std::uint8_t number = 60; std::vector<ObjectKey> objects; std::uint64_t page = 0; double dx = 0; double dy = 0; };
    // The one kind that can be compared, which lets two paragraph edits be tested for equality.
    // The defaulted operator compares each member, so a type added to this record or to
    // `ParagraphEdit` needs its own `==`. Style ranges count bytes and leave out the end: in
    // "Hello world", 6 to 11 covers "world".
    struct EditParagraph { static constexpr std::uint8_t number = 61; ParagraphEdit edit; std::string text; std::uint64_t page = 0; std::uint64_t block = 0; bool operator==(const EditParagraph&) const = default; };
    struct LoadDocumentFont { static constexpr std::uint8_t number = 62; SharedBytes font; std::uint64_t page = 0; };
    struct MoveFieldInTabOrder { static constexpr std::uint8_t number = 63; std::string name; bool earlier = false; };
    // Page marks
    struct SetHeaderFooter { static constexpr std::uint8_t number = 64; PageList pages; HeaderFooterSettings settings; bool update = false; };
    // `picture` is a picture still in its file, `placed_picture` one that already exists in the
    // document as an XObject; either can be absent. The colour starts as {0, 0, 0}, which is
    // black, and the opacity as 1, which is opaque. `update` also picks "Update" over "Add" in the
    // undo name.
    struct SetWatermark { static constexpr std::uint8_t number = 65; PageList pages; std::string text; std::optional<PictureXObject> placed_picture; double scale = 1; double font_size = 0; Colour colour{}; double opacity = 1; double rotation = 0; double offset_x = 0; double offset_y = 0; bool behind = false; std::optional<PictureSource> picture; bool update = false; };
    // The default colour is white, {1, 1, 1}, whereas a watermark starts from black.
    struct SetBackground { static constexpr std::uint8_t number = 66; PageList pages; std::optional<PictureSource> picture; Colour colour{1, 1, 1}; double opacity = 1; double scale = 1; std::optional<PictureXObject> placed_picture; bool update = false; };
    // For the undo name, 0 is the header and footer, 1 the watermark and anything else the
    // background.
    struct RemovePageMarks { static constexpr std::uint8_t number = 67; std::uint8_t mark = 0; };
    // Added content
    struct AddTextBox { static constexpr std::uint8_t number = 68; AddedItemSpec item; std::uint64_t page = 0; };
    struct AddPicture { static constexpr std::uint8_t number = 69; std::optional<Rect> placement{}; std::string file_name{}; SharedBytes bytes{}; std::uint64_t page = 0; };
    // The alternative held says what the item is changed to: a whole text box specification or
    // only a picture's geometry. Left unset, it is an empty text box specification, so a picture
    // edit must set it.
    struct EditAddedItem { static constexpr std::uint8_t number = 70; std::variant<AddedItemSpec, PictureGeometry> change; std::uint64_t page = 0; std::uint64_t item = 0; };
    struct DeleteAddedItem { static constexpr std::uint8_t number = 71; std::uint64_t page = 0; std::uint64_t item = 0; };
    // Distinct from the `Replace` alternative of `EditImage`: this one addresses an item by page
    // and item number. Both give the undo name "Replace image", so tell them apart by kind.
    struct ReplaceImage { static constexpr std::uint8_t number = 72; std::string file_name{}; SharedBytes bytes{}; std::uint64_t page = 0; std::uint64_t item = 0; };
    // Redaction, links, form data, clean-up and flattening
    struct ApplyRedactions { static constexpr std::uint8_t number = 73; std::optional<PageList> pages; };
    struct RemoveRedactionMarks { static constexpr std::uint8_t number = 74; };
    // Left at its defaults, the target is page index 0, since the variant value-initialises its
    // first alternative, and the look is a blue link that is not visible.
    struct AddLink { static constexpr std::uint8_t number = 75; LinkTarget target{}; LinkStyle look{}; std::uint64_t page = 0; Rect rect{}; };
    // Each optional is carried whole. A `LinkStyle` made just to change the width also brings the
    // default blue {0, 0, 1} and highlight 1, so start from the link's current style and alter one
    // member of it.
    struct ChangeLinkProperties { static constexpr std::uint8_t number = 76; std::optional<Rect> rect; std::optional<LinkTarget> target; std::optional<LinkStyle> look; std::uint64_t page = 0; std::uint64_t index = 0; };
    struct DeleteLink { static constexpr std::uint8_t number = 77; std::uint64_t page = 0; std::uint64_t index = 0; };
    struct RemoveAllLinks { static constexpr std::uint8_t number = 78; std::optional<PageList> pages; };
    // One look serves all the addresses found. The page is kept with each address, so one
    // operation can cover several pages.
    struct CreateWebLinks { static constexpr std::uint8_t number = 79; std::vector<FoundAddress> found; LinkStyle look; };
    struct ImportFormData { static constexpr std::uint8_t number = 80; std::string file_name; SharedBytes bytes; };
    struct RemoveHiddenInformation { static constexpr std::uint8_t number = 81; std::vector<std::uint8_t> options; };
    struct SanitizeDocument { static constexpr std::uint8_t number = 82; };
    struct ConvertToStaticForm { static constexpr std::uint8_t number = 83; };
    // Both switches start false, so a caller must turn on what it wants flattened.
    struct Flatten { static constexpr std::uint8_t number = 84; bool comments = false; bool form_fields = false; };
    struct FlattenFillAndSign { static constexpr std::uint8_t number = 85; };
    // Security and batches
    struct ProtectWithPassword { static constexpr std::uint8_t number = 86; SecuritySettings settings; };
    struct RemoveSecurity { static constexpr std::uint8_t number = 87; };
    // The batch is declared while `EditOp` is still incomplete. `std::vector` permits that, but a
    // plain `EditOp` member would not compile. Nothing in the type stops a batch from holding
    // another batch, so code that walks the operations should recurse.
    struct Batch { static constexpr std::uint8_t number = 88; std::string name; std::vector<EditOp> operations; };

    using Kind = std::variant<
        RotatePages, DeletePages, MovePages, ReversePages, InsertBlankPage, DuplicatePages,
        ReplacePages, SetPageBoxes, SetPageTransitions, SetMetadata, InsertPagesFromFile,
        AddBookmark, RenameBookmark, DeleteBookmark, MoveBookmark, SetBookmarkDestination,
        BookmarksFromStructure, SetPageLabels, AddMeasurement, SetMeasurementScale, AddComment,
        AddStamp, DeleteComment, EditCommentText, ReplyToComment, SetReviewStatus, EraseInk,
        ReplaceTextComment, SetCheckmark, SetCommentLocked, MoveComment, ResizeComment,
        RestyleComment, SetFillColour, SetFontSize, SetNoteProperties, FillField, ClearForm,
        AddField, ChangeFieldProperties, SetFieldImage, DuplicateField, DeleteFields, SetTabOrder,
        ChangeInitialView, AutoTagText, SetAltText, TagFormFields, ChangeTagProperties, MoveTag,
        MarkFigureDecorative, MarkContentAsArtifact, SetDocumentJavaScript, EditFieldScript,
        ConvertToPdfA, RunJavaScript, RunFormScript, RecognizeText, ReplaceParagraphText,
        EditImage, MoveObjects, EditParagraph, LoadDocumentFont, MoveFieldInTabOrder,
        SetHeaderFooter, SetWatermark, SetBackground, RemovePageMarks, AddTextBox, AddPicture,
        EditAddedItem, DeleteAddedItem, ReplaceImage, ApplyRedactions, RemoveRedactionMarks,
        AddLink, ChangeLinkProperties, DeleteLink, RemoveAllLinks, CreateWebLinks,
        ImportFormData, RemoveHiddenInformation, SanitizeDocument, ConvertToStaticForm, Flatten,
        FlattenFillAndSign, ProtectWithPassword, RemoveSecurity, Batch>;

    // Public and changeable: assigning another kind changes what `kind()` returns at once, because
    // the number is read from the variant and not stored beside it. Visitors need it to hold a
    // kind; `std::visit` throws `std::bad_variant_access` on a variant left valueless.
    Kind data;

    // Copying, moving and destroying the variant of 89 kinds are defined once, in edit_op.cpp:
    // written inline they cost every file that handles an operation seconds of compiling. There
    // is no empty operation: the kinds, declared inside, are not default-constructible yet where
    // the variant is made.
    template <typename K>
        requires requires { std::remove_cvref_t<K>::number; }
    // The constraint keeps this template away from `EditOp` itself, which has no `number`; without
    // it, copying a non-const `EditOp` would choose this constructor over the copy constructor. It
    // is not explicit, so a bare record can be passed where an operation is expected. A temporary
    // record is moved in and a named one copied.
    EditOp(K&& kind) : data(std::in_place_type<std::remove_cvref_t<K>>, std::forward<K>(kind)) {}
    EditOp(const EditOp& other);
    // `noexcept` matters to batches: a growing `std::vector<EditOp>` moves its elements only if
    // the move cannot throw, and otherwise copies them, duplicating their texts and lists.
    EditOp(EditOp&& other) noexcept;
    EditOp& operator=(const EditOp& other);
    EditOp& operator=(EditOp&& other) noexcept;
    ~EditOp();

    // The kind's number, 0 to 88.
    std::size_t kind() const { return data.index(); }
    // A deep copy (shared bytes stay shared); the same as the copy constructor.
    EditOp clone() const { return *this; }
    ChangeClass change_class() const;
    // The name of the undo step this operation makes.
    ActionName action_name() const;
    // Carries the operation out on the document being edited. Partial work is not undone: on
    // failure the caller drops the edited copy.
    Result<void> apply(cos::Document& document, ChangeContext& context) const;
};

// The numbers run from 0 to 88, so the count is one more than the last number; adding a kind means
// raising this too.
inline constexpr std::size_t edit_op_kinds = 89;
// Checks the count alone: two kinds swapped within `Kind` still make 89, and the `number` each
// record states is what can show that.
static_assert(std::variant_size_v<EditOp::Kind> == edit_op_kinds);

// The kind's name as written above ("RotatePages"), for logs and automation replies; an
// operation's fields are never printed, since some carry passwords.
std::string_view kind_name(std::size_t kind);

// The comment tool and its option bytes, read from the comment's geometry.
CommentTool comment_tool_of(const NewComment& comment);

}  // namespace folionix::engine

// Inherits the parsing of `std::string_view`, so the usual width and alignment options work:
// "{:>12}" prints the eleven letters of "RotatePages" after one space.
template <>
struct fmt::formatter<folionix::engine::EditOp> : fmt::formatter<std::string_view> {
    // A batch prints just its kind, neither its own name nor the operations inside it.
    auto format(const folionix::engine::EditOp& op, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(folionix::engine::kind_name(op.kind()),
                                                        ctx);
    }
};
