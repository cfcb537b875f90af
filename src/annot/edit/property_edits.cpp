// Lock, text, author, subject, icon and fill of an existing comment.
#include "annot/edit/property_edits.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "annot/annot_store.hpp"
#include "annot/appearance/build_appearance.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "annot/edit/comment_geometry.hpp"
#include "annot/edit/edit_recipe.hpp"
#include "annot/edit/kind_entries.hpp"
#include "annot/edit/style_rewrite.hpp"
#include "annot/edit/text_box_fit.hpp"
#include "annot/rich_text.hpp"
#include "cos/text_string.hpp"
#include "cos/utf8.hpp"

namespace folionix::annot {
namespace {

constexpr std::array<std::string_view, 7> kIconNamesForEdit = {
    "Comment", "Note", "Help", "Insert", "Key", "NewParagraph", "Paragraph"};

bool has_subtype(const cos::Dictionary& entries, std::string_view subtype) {
    return entries.get_name("Subtype") == std::optional<std::string_view>(subtype);
}

}  // namespace

Result<void> set_locked(cos::Document& document, std::uint64_t page, std::uint64_t position,
                        bool locked) {
    auto ids = comment_id(document, page, position);
    if (!ids)
        return std::unexpected(ids.error());
    auto copy = editable_comment(document, ids->annotation);
    if (!copy)
        return std::unexpected(copy.error());
    cos::Dictionary& dict = *dictionary_of(*copy);
    std::int64_t flags = flags_value(document, dict) & ~kLockedFlag;
    if (locked)
        flags |= kLockedFlag;
    dict_set(dict, "F", flags);
    set_object(document, ids->annotation, std::move(*copy));
    return {};
}

Result<void> set_contents(cos::Document& document, std::uint64_t page, std::uint64_t position,
                          std::string_view text, const EditContext& context) {
    auto ids = comment_id(document, page, position);
    if (!ids)
        return std::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    const bool free_text = has_subtype(comment_entries(document, id.number), "FreeText");
    auto copy = editable_comment(document, id);
    if (!copy)
        return std::unexpected(copy.error());
    cos::Dictionary& dict = *dictionary_of(*copy);
    dict_set_string(dict, "Contents", cos::text_string(text));
    if (free_text)
        write_rich_text(dict);
    else
        dict.remove("RC");
    set_modified_date(dict, context);
    set_object(document, id, std::move(*copy));
    if (!free_text)
        return {};
    if (const auto box = fit_text_box(document, id.number, text))
        return place_text_box(document, id, *box, context, true);
    return rebuild_appearance(document, id);
}

Result<void> set_note_icon(cos::Document& document, std::uint64_t page, std::uint64_t position,
                           const std::optional<std::string>& author,
                           const std::optional<std::string>& subject,
                           std::optional<std::uint8_t> icon, const EditContext& context) {
    auto ids = find_unlocked(document, page, position);
    if (!ids)
        return std::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    if (icon) {
        if (!has_subtype(comment_entries(document, id.number), "Text"))
            return std::unexpected(AnnotError::message("only sticky notes have an icon"));
        // A byte past the icon table names nothing; refuse it rather than read past the table.
        if (*icon >= kIconNamesForEdit.size())
            return std::unexpected(AnnotError::message("invalid style"));
    }
    auto copy = editable_comment(document, id);
    if (!copy)
        return std::unexpected(copy.error());
    cos::Dictionary& dict = *dictionary_of(*copy);
    if (author)
        dict_set_string(dict, "T", cos::text_string(*author));
    if (subject)
        dict_set_string(dict, "Subj", cos::text_string(*subject));
    if (icon)
        dict_set(dict, "Name", cos::Object::name(kIconNamesForEdit[*icon]));
    set_modified_date(dict, context);
    set_object(document, id, std::move(*copy));
    if (!icon)
        return {};
    return refresh_appearance(document, id);
}

Result<void> set_fill_colour(cos::Document& document, std::uint64_t page, std::uint64_t position,
                             const std::optional<Rgb3>& colour, const EditContext& context) {
    auto ids = find_unlocked(document, page, position);
    if (!ids)
        return std::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    const cos::Dictionary old = comment_entries(document, id.number);
    const auto subtype_name = old.get_name("Subtype");
    const std::string subtype =
        subtype_name ? cos::utf8::decode_lossy(*subtype_name) : std::string();
    if (subtype != "FreeText" && subtype != "Square" && subtype != "Circle" && subtype != "Polygon")
        return std::unexpected(
            AnnotError::message("only rectangles, ovals, polygons and text boxes can be filled"));
    if (!build_appearance(old))
        return std::unexpected(AnnotError::not_restylable(subtype));
    if (colour && !std::all_of(colour->begin(), colour->end(), acceptable_number))
        return std::unexpected(AnnotError::message("invalid fill colour"));
    if (auto checked = check_redrawable(document, old); !checked)
        return checked;
    if (auto written = write_fill_colour(document, id, subtype, colour, context); !written)
        return written;
    return refresh_or_restore(document, id, old);
}

Result<void> write_fill_colour(cos::Document& document, cos::ObjectId id, std::string_view subtype,
                               const std::optional<Rgb3>& colour, const EditContext& context) {
    auto copy = editable_comment(document, id);
    if (!copy)
        return std::unexpected(copy.error());
    cos::Dictionary& dict = *dictionary_of(*copy);
    const std::string_view key = subtype == "FreeText" ? "C" : "IC";
    if (colour)
        dict_set(dict, key, rgb_array(*colour));
    else
        dict.remove(key);
    set_modified_date(dict, context);
    set_object(document, id, std::move(*copy));
    return {};
}

}  // namespace folionix::annot
