// Replace-text comments: a strike-out and a caret carrying the new text, tied together.
#include "annot/edit/replace_text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/create_comment.hpp"
#include "annot/edit/style_rewrite.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot {
namespace {

NewComment look_request(const CommentLook& look, std::uint64_t page, std::string_view contents,
                        std::string_view author, CommentTool tool) {
    NewComment request;
    request.fill = look.fill;
    request.colour = look.colour;
    request.opacity = look.opacity;
    request.border_width = look.border_width;
    request.contents = std::string(contents);
    request.author = std::string(author);
    request.tool = std::move(tool);
    request.page = page;
    return request;
}

Result<void> mark_as_text_edit(cos::Document& document, cos::ObjectId strike) {
    auto copy = editable_comment(document, strike);
    if (!copy)
        return std::unexpected(copy.error());
    dict_set(*dictionary_of(*copy), "IT", cos::Object::name("StrikeOutTextEdit"));
    set_object(document, strike, std::move(*copy));
    return {};
}

Result<void> link_replacement(cos::Document& document, cos::ObjectId caret, cos::ObjectId strike) {
    auto copy = editable_comment(document, caret);
    if (!copy)
        return std::unexpected(copy.error());
    cos::Dictionary& dict = *dictionary_of(*copy);
    dict_set(dict, "IRT", strike);
    dict_set(dict, "RT", cos::Object::name("Group"));
    dict_set_string(dict, "Subj", cos::text_string("Replace Text"));
    set_object(document, caret, std::move(*copy));
    return {};
}

}  // namespace

Box replacement_caret_box(const Quad& last) {
    constexpr double kUnbounded = std::numeric_limits<double>::infinity();
    double right = -kUnbounded, low = kUnbounded, high = -kUnbounded;
    for (std::size_t i = 0; i < 8; i += 2) {
        if (!std::isnan(last[i]))
            right = std::max(right, last[i]);
        if (!std::isnan(last[i + 1])) {
            low = std::min(low, last[i + 1]);
            high = std::max(high, last[i + 1]);
        }
    }
    const double s = std::clamp(0.6 * (high - low), 4.0, 24.0);
    return {right - 0.5 * s, low - 0.6 * s, right + 0.5 * s, low + 0.4 * s};
}

Result<std::uint64_t> add_replace_text(cos::Document& document, std::uint64_t page,
                                       const std::vector<Quad>& quads, std::string_view text,
                                       std::string_view author, const CommentLook& strike_look,
                                       const CommentLook& caret_look,
                                       const EditContext& strike_context,
                                       const EditContext& caret_context) {
    if (quads.empty())
        return std::unexpected(AnnotError::message("select the text to replace first"));
    auto strike_position = create_comment(
        document,
        look_request(strike_look, page, "", author, tool::TextMarkup{MarkupKind::StrikeOut, quads}),
        strike_context);
    if (!strike_position)
        return strike_position;
    auto strike = comment_id(document, page, *strike_position);
    if (!strike)
        return std::unexpected(strike.error());
    if (auto marked = mark_as_text_edit(document, strike->annotation); !marked)
        return std::unexpected(marked.error());

    const Box box = replacement_caret_box(quads.back());
    auto caret_position = create_comment(
        document,
        look_request(caret_look, page, text, author,
                     tool::Caret{Corners{Point{box[0], box[1]}, Point{box[2], box[3]}}}),
        caret_context);
    if (!caret_position)
        return std::unexpected(caret_position.error());
    auto caret = comment_id(document, page, *caret_position);
    if (!caret)
        return std::unexpected(caret.error());
    if (auto linked = link_replacement(document, caret->annotation, strike->annotation); !linked)
        return std::unexpected(linked.error());
    return *strike_position;
}

}  // namespace folionix::annot
