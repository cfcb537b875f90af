// Moving a comment with its pop-up.
#include "annot/edit/move_comment.hpp"

#include <array>

#include "annot/annot_store.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/comment_geometry.hpp"
#include "annot/edit/edit_recipe.hpp"
#include "annot/edit/style_rewrite.hpp"

namespace folionix::annot {
namespace {

// Edits a copy and stores it back under the same id. A pop-up whose Rect is missing or not an
// array is stored with its geometry as it was.
Result<void> move_popup(cos::Document& document, cos::ObjectId popup, double dx, double dy) {
    auto copy = editable_comment(document, popup);
    if (!copy)
        return std::unexpected(copy.error());
    cos::Dictionary& dict = *dictionary_of(*copy);
    if (const cos::Object* rect = dict.get("Rect")) {
        if (auto shifted = shift_numbers(*rect, dx, dy, false))
            dict_set(dict, "Rect", std::move(*shifted));
    }
    set_object(document, popup, std::move(*copy));
    return {};
}

}  // namespace

// Gives none for a value that is not an array, which callers take as "leave the entry alone". With
// dx 5 and dy -3, [10 20 110 70] becomes [15 17 115 67].
std::optional<cos::Object> shift_numbers(const cos::Object& value, double dx, double dy, bool all) {
    const cos::Array* array = value.as_array();
    if (!array)
        return std::nullopt;
    cos::Array out;
    out.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
        const cos::Object& item = (*array)[i];
        const auto number = (item.as_integer() || item.as_real()) ? item.as_number() : std::nullopt;
        // Parity comes from the index in the array, so an item that is not a number is copied
        // through but still takes its x or y place.
        if (number && (i < 4 || all))
            out.emplace_back(*number + (i % 2 == 0 ? dx : dy));
        else
            out.push_back(item);
    }
    return cos::Object(std::move(out));
}

Result<void> move_comment(cos::Document& document, std::uint64_t page, std::uint64_t position,
                          double dx, double dy, const EditContext& context) {
    // Tested before anything is read or stored, so a bad offset leaves the document as it was.
    if (!acceptable_number(dx) || !acceptable_number(dy))
        return std::unexpected(AnnotError::message("invalid offset"));
    auto ids = find_unlocked(document, page, position);
    if (!ids)
        return std::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    auto copy = editable_comment(document, id);
    if (!copy)
        return std::unexpected(copy.error());
    cos::Dictionary& dict = *dictionary_of(*copy);
    // Read now because dict points into the copy, which is moved away when the comment is stored.
    const auto popup = dict.get_reference("Popup");
    // The flag is the "all" argument of shift_numbers: false for entries made of four numbers,
    // true for point lists of any length.
    constexpr std::array<std::pair<std::string_view, bool>, 5> kKeys = {
        {{"Rect", false}, {"QuadPoints", true}, {"L", false}, {"CL", true}, {"Vertices", true}}};
    for (const auto& [key, all] : kKeys) {
        const cos::Object* value = dict.get(key);
        if (!value)
            continue;
        if (auto shifted = shift_numbers(*value, dx, dy, all))
            dict_set(dict, key, std::move(*shifted));
    }
    // InkList is an array of arrays, so shift_numbers on the whole would find no numbers to shift.
    // Each stroke goes through alone, which also starts its x, y alternation afresh; a stroke that
    // is not an array is kept.
    if (const cos::Object* ink = dict.get("InkList"); ink && ink->as_array()) {
        cos::Array strokes;
        for (const cos::Object& stroke : *ink->as_array()) {
            auto shifted = shift_numbers(stroke, dx, dy, true);
            strokes.push_back(shifted ? std::move(*shifted) : stroke);
        }
        dict_set(dict, "InkList", cos::Object(std::move(strokes)));
    }
    set_modified_date(dict, context);
    set_object(document, id, std::move(*copy));
    // The comment is already stored at its new place here, so an error from move_popup does not
    // undo it. A Popup that does not lead to a dictionary is ignored and the move still succeeds.
    if (popup && dictionary_of(*document.get_object(popup->number)))
        return move_popup(document, *popup, dx, dy);
    return {};
}

}  // namespace folionix::annot
