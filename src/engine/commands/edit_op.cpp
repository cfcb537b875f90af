// FOLIONIX_ALONE: copying, moving and destroying the operation over its 89 kinds is a long step
// of its own; in a batch it made the longest step of the library.
#include "engine/commands/edit_op.hpp"

#include <array>
#include <memory>
#include <utility>

namespace folionix::engine {
namespace {

// Every kind states its number; it must be its place in the variant.
template <std::size_t... I>
constexpr bool numbers_follow_order(std::index_sequence<I...>) {
    return ((std::variant_alternative_t<I, EditOp::Kind>::number == I) && ...);
}
static_assert(numbers_follow_order(std::make_index_sequence<edit_op_kinds>{}),
              "an edit kind's number differs from its place in EditOp::Kind");
static_assert(std::is_copy_constructible_v<EditOp>);

constexpr std::array<std::string_view, edit_op_kinds> kKindNames = {
    "RotatePages", "DeletePages", "MovePages", "ReversePages", "InsertBlankPage",
    "DuplicatePages", "ReplacePages", "SetPageBoxes", "SetPageTransitions", "SetMetadata",
    "InsertPagesFromFile", "AddBookmark", "RenameBookmark", "DeleteBookmark", "MoveBookmark",
    "SetBookmarkDestination", "BookmarksFromStructure", "SetPageLabels", "AddMeasurement",
    "SetMeasurementScale", "AddComment", "AddStamp", "DeleteComment", "EditCommentText",
    "ReplyToComment", "SetReviewStatus", "EraseInk", "ReplaceTextComment", "SetCheckmark",
    "SetCommentLocked", "MoveComment", "ResizeComment", "RestyleComment", "SetFillColour",
    "SetFontSize", "SetNoteProperties", "FillField", "ClearForm", "AddField",
    "ChangeFieldProperties", "SetFieldImage", "DuplicateField", "DeleteFields", "SetTabOrder",
    "ChangeInitialView", "AutoTagText", "SetAltText", "TagFormFields", "ChangeTagProperties",
    "MoveTag", "MarkFigureDecorative", "MarkContentAsArtifact", "SetDocumentJavaScript",
    "EditFieldScript", "ConvertToPdfA", "RunJavaScript", "RunFormScript", "RecognizeText",
    "ReplaceParagraphText", "EditImage", "MoveObjects", "EditParagraph", "LoadDocumentFont",
    "MoveFieldInTabOrder", "SetHeaderFooter", "SetWatermark", "SetBackground",
    "RemovePageMarks", "AddTextBox", "AddPicture", "EditAddedItem", "DeleteAddedItem",
    "ReplaceImage", "ApplyRedactions", "RemoveRedactionMarks", "AddLink",
    "ChangeLinkProperties", "DeleteLink", "RemoveAllLinks", "CreateWebLinks", "ImportFormData",
    "RemoveHiddenInformation", "SanitizeDocument", "ConvertToStaticForm", "Flatten",
    "FlattenFillAndSign", "ProtectWithPassword", "RemoveSecurity", "Batch"};

// The class of each kind by number, before the two kinds whose class depends on their fields.
constexpr std::array<ChangeClass, edit_op_kinds> kClasses = [] {
    std::array<ChangeClass, edit_op_kinds> classes{};
    auto set = [&](std::size_t first, std::size_t last, ChangeClass c) {
        for (std::size_t k = first; k <= last; ++k) classes[k] = c;
    };
    set(9, 9, ChangeClass::Metadata);
    set(18, 18, ChangeClass::Comments);
    set(20, 35, ChangeClass::Comments);
    set(36, 37, ChangeClass::FormFill);
    set(40, 40, ChangeClass::FormFill);
    set(55, 55, ChangeClass::FormFill);
    set(75, 79, ChangeClass::Links);
    set(58, 61, ChangeClass::Content);
    set(64, 72, ChangeClass::Content);
    return classes;
}();

template <typename Op>
ChangeClass class_of(const Op&) {
    return kClasses[Op::number];
}

// A file attachment carries no visible comment that the comment follow-up work would redraw.
ChangeClass class_of(const EditOp::AddComment& op) {
    return comment_tool_of(op.comment).tool == kFileAttachmentTool ? ChangeClass::Other
                                                                    : ChangeClass::Comments;
}

ChangeClass class_of(const EditOp::Batch& batch) {
    if (batch.operations.empty()) return ChangeClass::Other;
    const ChangeClass first = batch.operations.front().change_class();
    for (const EditOp& op : batch.operations) {
        if (op.change_class() != first) return ChangeClass::Other;
    }
    return first;
}

template <typename G>
CommentTool tool_of(const G&, std::uint8_t tool) {
    return CommentTool{tool, {0, 0}};
}
CommentTool tool_of(const comment_tool::TextMarkup& g, std::uint8_t tool) {
    return CommentTool{tool, {g.style, 0}};
}
CommentTool tool_of(const comment_tool::Line& g, std::uint8_t tool) {
    return CommentTool{tool, {g.start_ending, g.end_ending}};
}
CommentTool tool_of(const comment_tool::Symbol& g, std::uint8_t tool) {
    return CommentTool{tool, {g.symbol, 0}};
}
CommentTool tool_of(const comment_tool::Polygon& g, std::uint8_t tool) {
    return CommentTool{tool, {static_cast<std::uint8_t>(g.cloud ? 1 : 0), 0}};
}
CommentTool tool_of(const comment_tool::ConnectedLines& g, std::uint8_t tool) {
    return CommentTool{tool, {g.start_ending, g.end_ending}};
}
CommentTool tool_of(const comment_tool::Callout& g, std::uint8_t tool) {
    return CommentTool{tool, {g.ending, 0}};
}

}  // namespace

std::string_view kind_name(std::size_t kind) {
    return kind < kKindNames.size() ? kKindNames[kind] : std::string_view("unknown");
}

EditOp::EditOp(const EditOp& other) = default;
EditOp::EditOp(EditOp&& other) noexcept = default;

// Assignment builds the new value aside and then replaces the old one, instead of the variant's
// own assignment kind by kind: the compiler then reuses the copy, move and destruction above
// rather than writing a second set over all 89 kinds, and assigning an operation from inside
// its own batch takes the value before the batch is destroyed.
EditOp& EditOp::operator=(const EditOp& other) {
    if (this != &other) *this = EditOp(other);
    return *this;
}

EditOp& EditOp::operator=(EditOp&& other) noexcept {
    if (this != &other) {
        Kind taken(std::move(other.data));
        std::destroy_at(&data);
        std::construct_at(&data, std::move(taken));
    }
    return *this;
}
EditOp::~EditOp() = default;

ChangeClass EditOp::change_class() const {
    return std::visit([](const auto& op) { return class_of(op); }, data);
}

CommentTool comment_tool_of(const NewComment& comment) {
    const auto tool = static_cast<std::uint8_t>(comment.geometry.index());
    return std::visit([tool](const auto& g) { return tool_of(g, tool); }, comment.geometry);
}

}  // namespace folionix::engine
