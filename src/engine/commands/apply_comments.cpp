// Comment edits: each operation is one call of the comment library on the working copy.
#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "annot/edit/create_comment.hpp"
#include "annot/edit/delete_comment.hpp"
#include "annot/edit/erase_ink.hpp"
#include "annot/edit/move_comment.hpp"
#include "annot/edit/picture_stamp.hpp"
#include "annot/edit/property_edits.hpp"
#include "annot/edit/replace_text.hpp"
#include "annot/edit/replies.hpp"
#include "annot/edit/resize_comment.hpp"
#include "annot/edit/restyle_comment.hpp"
#include "annot/edit/text_box_fit.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/commands/comment_request.hpp"
#include "engine/commands/mark_picture.hpp"
#include "organize/page_tree.hpp"

namespace folionix::engine {
namespace {

Error comment_error(const annot::AnnotError& error) {
    return Error::wrapped(Error::Kind::Comment, error.to_string());
}

template <typename T>
Result<void> comment_result(const annot::Result<T>& result) {
    if (!result)
        return std::unexpected(comment_error(result.error()));
    return {};
}

annot::EditContext edit_context(ChangeContext& context) {
    CommentIdentity identity = new_comment_identity(context);
    return annot::EditContext{std::move(identity.name), std::move(identity.date)};
}

// A click places the picture centred on it in its own size, at most 200 points on its longer
// side; on a page turned a quarter the box is turned with it.
annot::Corners clicked_stamp_corners(const Point& click, const edit::PlacedXObject& picture,
                                     std::uint32_t rotation) {
    double width = std::max(picture.width, 1.0);
    double height = std::max(picture.height, 1.0);
    const double scale = std::min(200 / std::max(width, height), 1.0);
    if (rotation == 90 || rotation == 270)
        std::swap(width, height);
    const double half_w = scale * width / 2;
    const double half_h = scale * height / 2;
    return {annot::Point{click.x - half_w, click.y - half_h},
            annot::Point{click.x + half_w, click.y + half_h}};
}

annot::CommentLook look_of(const CommentStyle& style, const Colour& default_colour) {
    return annot::CommentLook{style.fill, style.colour.value_or(default_colour), style.opacity,
                              style.width};
}

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::AddComment& op,
                        ChangeContext& context) {
    return comment_result(
        annot::create_comment(document, comment_request(op.comment), edit_context(context)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::AddStamp& op,
                        ChangeContext& context) {
    auto picture = store_mark_picture(document, op.picture);
    if (!picture)
        return std::unexpected(picture.error());
    const std::uint32_t rotation = organize::page_rotation(document, op.page).value_or(0);
    annot::NewComment request;
    annot::tool::Picture stamp;
    stamp.corners = {annot::Point{op.corner_a.x, op.corner_a.y},
                     annot::Point{op.corner_b.x, op.corner_b.y}};
    if (op.corner_a.x == op.corner_b.x && op.corner_a.y == op.corner_b.y)
        stamp.corners = clicked_stamp_corners(op.corner_a, *picture, rotation);
    stamp.image = picture->object;
    stamp.size = {picture->width, picture->height};
    // A picture is drawn over its unit square, a placed page in its own size.
    stamp.fill_sign_image = picture->kind == edit::PlacedXObject::Image;
    stamp.label = op.label;
    request.tool = std::move(stamp);
    request.author = op.author;
    request.page = op.page;
    auto created = annot::create_comment(document, request, edit_context(context));
    if (!created)
        return std::unexpected(comment_error(created.error()));
    // The picture stands upright for the reader of a turned page.
    return comment_result(annot::rotate_stamp(document, op.page, *created, rotation));
}

Result<void> apply_kind(cos::Document& document, const EditOp::DeleteComment& op, ChangeContext&) {
    return comment_result(annot::delete_comment(document, op.comment.page, op.comment.index));
}

Result<void> apply_kind(cos::Document& document, const EditOp::EditCommentText& op,
                        ChangeContext& context) {
    return comment_result(annot::set_contents(document, op.comment.page, op.comment.index, op.text,
                                              edit_context(context)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::ReplyToComment& op,
                        ChangeContext& context) {
    return comment_result(annot::add_reply(document, op.comment.page, op.comment.index, op.text,
                                           op.author, edit_context(context)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetReviewStatus& op,
                        ChangeContext& context) {
    const auto status = annot::review_status_of(op.status);
    if (!status)
        return std::unexpected(Error::wrapped(Error::Kind::Comment, "invalid review status"));
    return comment_result(annot::set_review_status(document, op.comment.page, op.comment.index,
                                                   *status, op.author, edit_context(context)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::ReplaceTextComment& op,
                        ChangeContext& context) {
    const annot::EditContext strike = edit_context(context);
    const annot::EditContext caret = edit_context(context);
    return comment_result(annot::add_replace_text(
        document, op.page, op.quads, op.replacement, op.author, look_of(op.strike_style, {1, 0, 0}),
        look_of(op.caret_style, {0, 0, 1}), strike, caret));
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetCheckmark& op,
                        ChangeContext& context) {
    return comment_result(annot::set_marked(document, op.comment.page, op.comment.index, op.marked,
                                            op.author, edit_context(context)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetCommentLocked& op,
                        ChangeContext&) {
    return comment_result(
        annot::set_locked(document, op.comment.page, op.comment.index, op.locked));
}

Result<void> apply_kind(cos::Document& document, const EditOp::MoveComment& op,
                        ChangeContext& context) {
    return comment_result(annot::move_comment(document, op.comment.page, op.comment.index, op.dx,
                                              op.dy, edit_context(context)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetFillColour& op,
                        ChangeContext& context) {
    return comment_result(annot::set_fill_colour(document, op.comment.page, op.comment.index,
                                                 op.colour, edit_context(context)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetFontSize& op,
                        ChangeContext& context) {
    return comment_result(annot::set_font_size(document, op.comment.page, op.comment.index, op.size,
                                               edit_context(context)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetNoteProperties& op,
                        ChangeContext& context) {
    const std::optional<std::uint8_t> icon =
        op.icon == 255 ? std::nullopt : std::optional<std::uint8_t>(op.icon);
    return comment_result(annot::set_note_icon(document, op.comment.page, op.comment.index,
                                               op.author, op.subject, icon, edit_context(context)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::ResizeComment& op,
                        ChangeContext& context) {
    const annot::Box corners{op.rect.x0, op.rect.y0, op.rect.x1, op.rect.y1};
    return comment_result(annot::resize_comment(document, op.comment.page, op.comment.index,
                                                corners, edit_context(context)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::RestyleComment& op,
                        ChangeContext& context) {
    annot::StyleChange change;
    change.colour = op.colour;
    change.opacity = op.opacity;
    change.border_width = op.width;
    change.line_endings = op.line_endings;
    change.border_style = op.border_style;
    return comment_result(annot::restyle_comment(document, op.comment.page, op.comment.index,
                                                 std::move(change), edit_context(context)));
}

// An eraser pass that touched nothing leaves the document as it was.
Result<void> apply_kind(cos::Document& document, const EditOp::EraseInk& op,
                        ChangeContext& context) {
    std::vector<annot::Point> path;
    path.reserve(op.path.size());
    for (const Point& p : op.path)
        path.push_back({p.x, p.y});
    return comment_result(annot::erase_ink(document, op.comment.page, op.comment.index, path,
                                           op.width, edit_context(context)));
}

}  // namespace folionix::engine
