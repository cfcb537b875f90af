// Reading back and turning picture stamps.
#include "annot/edit/picture_stamp.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/comment_builders.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"

namespace folionix::annot {
namespace {

// The comment's dictionary at (page, position); none when the entry is not a dictionary.
Result<std::optional<cos::Dictionary>> stamp_entries(const cos::Document& document,
                                                     std::uint64_t page, std::uint64_t position) {
    auto pages = page_refs(document);
    if (!pages)
        return std::unexpected(pages.error());
    // Page and position both count from 0, so a value equal to the size is already out of range.
    if (page >= pages->size())
        return std::unexpected(AnnotError::page_missing(page));
    const cos::Array annots = page_annots(document, (*pages)[page].number);
    if (position >= annots.size())
        return std::unexpected(AnnotError::no_comment(page, position));
    // Works for an entry held directly as well as for a reference. dict points into the resolved
    // object, so the dictionary is copied out before entry goes away.
    const cos::SharedObject entry = document.resolve(annots[position]);
    const cos::Dictionary* dict = dictionary_of(*entry);
    return dict ? std::optional<cos::Dictionary>(*dict) : std::nullopt;
}

// The six numbers are a PDF matrix a b c d e f, with x' = ax + cy + e and y' = bx + dy + f. For
// 90, the point (1, 0) goes to (0, 1), a quarter turn counterclockwise. No offset is needed, since
// a viewer fits the transformed BBox into Rect. Angles are not reduced first: 0, -90 and 450 give
// none.
std::optional<std::array<double, 6>> turn_matrix(std::int64_t angle) {
    switch (angle) {
        case 90:
            return std::array<double, 6>{0, 1, -1, 0, 0, 0};
        case 180:
            return std::array<double, 6>{-1, 0, 0, -1, 0, 0};
        case 270:
            return std::array<double, 6>{0, -1, 1, 0, 0, 0};
        default:
            return std::nullopt;
    }
}

}  // namespace

// An error means the address could not be followed; a success holding no id means the comment is
// there but is not such a stamp.
Result<std::optional<cos::ObjectId>> stamp_picture(const cos::Document& document,
                                                   std::uint64_t page, std::uint64_t position) {
    auto entries = stamp_entries(document, page, position);
    if (!entries)
        return std::unexpected(entries.error());
    if (!*entries)
        return std::optional<cos::ObjectId>();
    const cos::Dictionary& dict = **entries;
    const cos::Object* subtype = dict.get("Subtype");
    const cos::Object* name = dict.get("Name");
    const cos::Object* image = dict.get("FXPictureImage");
    // Comparing with an optional true turns away a value that is not a boolean as well as a plain
    // false.
    if (!subtype || !subtype->is_name("Stamp") || !name ||
        !(name->is_name("FXCustomInitials") || name->is_name("FXCustomSignature")) || !image ||
        image->as_bool() != std::optional<bool>(true))
        return std::optional<cos::ObjectId>();
    // The picture is reported by id, so an FXPicture that is not a reference gives none.
    const cos::Object* picture = dict.get("FXPicture");
    return picture ? picture->as_reference() : std::optional<cos::ObjectId>();
}

Result<std::uint32_t> stamp_picture_rotation(const cos::Document& document, std::uint64_t page,
                                             std::uint64_t position) {
    auto entries = stamp_entries(document, page, position);
    if (!entries)
        return std::unexpected(entries.error());
    if (!*entries)
        return 0u;
    const cos::Object* value = (*entries)->get("FXPictureRotate");
    std::int64_t degrees = 0;
    // A missing value, a reference or anything but a whole number leaves 0; a reference is not
    // followed.
    if (value && !value->as_reference()) {
        if (const auto whole = value->as_whole_number())
            degrees = *whole;
    }
    // The remainder keeps the sign of degrees, hence the added turn: -90 becomes 270. The division
    // below then rounds down to a quarter turn, so 450 gives 90 and 135 gives 90.
    std::int64_t turned = degrees % 360;
    if (turned < 0)
        turned += 360;
    return static_cast<std::uint32_t>(turned / 90 * 90);
}

Result<void> rotate_stamp(cos::Document& document, std::uint64_t page, std::uint64_t position,
                          std::int64_t angle) {
    // Comes before the lookup, so an angle without a matrix succeeds even when the page or
    // position does not exist.
    const auto matrix = turn_matrix(angle);
    if (!matrix)
        return {};
    auto ids = comment_id(document, page, position);
    if (!ids)
        return std::unexpected(ids.error());
    const cos::Dictionary entries = comment_entries(document, ids->annotation.number);
    const cos::Object* subtype = entries.get("Subtype");
    // Wider than the test in stamp_picture: FXPicture only has to be present, and Name and
    // FXPictureImage are not looked at.
    if (!subtype || !subtype->is_name("Stamp") || !entries.contains_key("FXPicture"))
        return std::unexpected(AnnotError::message("only a picture stamp can be oriented"));
    const cos::Object* ap_value = entries.get("AP");
    // ap has to stay in scope, as ap_dict and normal point into it.
    const cos::SharedObject ap = ap_value ? document.resolve(*ap_value) : nullptr;
    const cos::Dictionary* ap_dict = ap ? dictionary_of(*ap) : nullptr;
    const cos::Object* normal = ap_dict ? ap_dict->get("N") : nullptr;
    const auto normal_id = normal ? normal->as_reference() : std::nullopt;
    // N must be a reference, because the turned form is stored back under its object number.
    if (!normal_id)
        return std::unexpected(AnnotError::message("the stamp has no normal appearance"));
    // Cloned so that the stored form stays untouched until set_object, even when it proves not to
    // be a stream.
    cos::Object stream = document.get_object(normal_id->number)->clone();
    cos::Stream* form = stream.as_stream();
    if (!form)
        return std::unexpected(
            AnnotError::message("the stamp's normal appearance is not a stream"));
    // Replaces any earlier Matrix, so 90 after 180 leaves 90, not 270. Anything else that refers
    // to this form object turns with it. FXPictureRotate, which stamp_picture_rotation reads, is
    // not written here.
    dict_set(form->dict, "Matrix", real_array({matrix->begin(), matrix->end()}));
    set_object(document, *normal_id, std::move(stream));
    return {};
}

}  // namespace folionix::annot
