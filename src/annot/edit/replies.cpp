// Replies, review states and marks: new Text annotations pointing at the comment they answer.
#include "annot/edit/replies.hpp"

#include <array>

#include <fmt/format.h>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/comment_builders.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot {
namespace {

constexpr std::array<std::string_view, 5> kStatusNames = {"None", "Accepted", "Rejected",
                                                          "Cancelled", "Completed"};

struct ReplyParent {
    CommentIds ids;
    cos::Dictionary entries;
};

Result<ReplyParent> reply_parent(cos::Document& document, std::uint64_t page,
                                 std::uint64_t position, std::string_view refusal) {
    auto ids = comment_id(document, page, position);
    if (!ids)
        return std::unexpected(ids.error());
    cos::Dictionary entries = comment_entries(document, ids->annotation.number);
    if (entries.get_name("Subtype") == std::optional<std::string_view>("Popup"))
        return std::unexpected(AnnotError::message(std::string(refusal)));
    return ReplyParent{*ids, std::move(entries)};
}

// Replies find their comment by its /NM, so a comment without one gets a name before it is
// answered; the name comes from the reply's own fresh one, so it is as unique.
void name_parent(cos::Document& document, ReplyParent& parent, const EditContext& context) {
    if (parent.entries.get("NM") != nullptr || context.name.empty()) return;
    dict_set(parent.entries, "NM", cos::text_string(context.name + "-parent"));
    set_object(document, parent.ids.annotation, cos::Object(cos::Dictionary(parent.entries)));
}

cos::Dictionary reply_dict(const ReplyParent& parent, std::string_view text,
                           std::string_view author, const EditContext& context,
                           std::int64_t flags) {
    cos::Dictionary dict =
        new_annot_dict("Text", {0, 0, 0, 0}, parent.ids.page, text, author, context);
    if (const cos::Object* rect = parent.entries.get("Rect"))
        dict_set(dict, "Rect", rect->clone());
    dict_set(dict, "F", flags);
    dict_set(dict, "IRT", parent.ids.annotation);
    return dict;
}

Result<std::uint64_t> append_to_page(cos::Document& document, const ReplyParent& parent,
                                     cos::Dictionary reply) {
    const std::uint32_t number = add_object(document, cos::Object(std::move(reply)));
    cos::Array annots = page_annots(document, parent.ids.page.number);
    const std::uint64_t position = annots.size();
    annots.emplace_back(cos::ObjectId{number, 0});
    if (auto stored = set_page_annots(document, parent.ids.page, std::move(annots)); !stored)
        return std::unexpected(stored.error());
    return position;
}

std::string set_by(std::string_view state, std::string_view author) {
    return fmt::format("{} set by {}", state, author.empty() ? "unknown" : author);
}

}  // namespace

std::optional<ReviewStatus> review_status_of(std::uint8_t value) {
    if (value >= kStatusNames.size())
        return std::nullopt;
    return static_cast<ReviewStatus>(value);
}

Result<std::uint64_t> add_reply(cos::Document& document, std::uint64_t page, std::uint64_t position,
                                std::string_view text, std::string_view author,
                                const EditContext& context, std::optional<ReviewStatus> status) {
    auto parent = reply_parent(document, page, position, "pop-ups can't be replied to");
    if (!parent)
        return std::unexpected(parent.error());
    name_parent(document, *parent, context);
    cos::Dictionary dict = reply_dict(*parent, text, author, context, 28);
    dict_set(dict, "Name", cos::Object::name("Comment"));
    if (const cos::Object* colour = parent->entries.get("C"))
        dict_set(dict, "C", colour->clone());
    if (status) {
        dict_set_string(dict, "State",
                        cos::text_string(kStatusNames[static_cast<std::size_t>(*status)]));
        dict_set_string(dict, "StateModel", cos::text_string("Review"));
        dict_set_string(dict, "Subj", cos::text_string("Status"));
    }
    // An empty form, so that viewers draw no icon of their own for the reply.
    cos::Dictionary form;
    dict_set(form, "Type", cos::Object::name("XObject"));
    dict_set(form, "Subtype", cos::Object::name("Form"));
    dict_set(form, "BBox", real_array({0, 0, 0, 0}));
    const std::uint32_t form_number =
        add_object(document, cos::Object(cos::Stream::make(std::move(form), {})));
    cos::Dictionary ap;
    dict_set(ap, "N", cos::ObjectId{form_number, 0});
    dict_set(dict, "AP", cos::Object(std::move(ap)));
    return append_to_page(document, *parent, std::move(dict));
}

Result<std::uint64_t> set_review_status(cos::Document& document, std::uint64_t page,
                                        std::uint64_t position, ReviewStatus status,
                                        std::string_view author, const EditContext& context) {
    const std::string text = set_by(kStatusNames[static_cast<std::size_t>(status)], author);
    return add_reply(document, page, position, text, author, context, status);
}

Result<std::uint64_t> set_marked(cos::Document& document, std::uint64_t page,
                                 std::uint64_t position, bool marked, std::string_view author,
                                 const EditContext& context) {
    auto parent = reply_parent(document, page, position, "pop-ups can't be marked");
    if (!parent)
        return std::unexpected(parent.error());
    name_parent(document, *parent, context);
    const std::string_view state = marked ? "Marked" : "Unmarked";
    cos::Dictionary dict = reply_dict(*parent, set_by(state, author), author, context, 30);
    dict_set_string(dict, "State", cos::text_string(state));
    dict_set_string(dict, "StateModel", cos::text_string("Marked"));
    return append_to_page(document, *parent, std::move(dict));
}

}  // namespace folionix::annot
