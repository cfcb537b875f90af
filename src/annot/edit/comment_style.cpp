// Sampling the look of an existing comment, and finding visible Fill & Sign items.
#include "annot/edit/comment_style.hpp"

#include <algorithm>
#include <cmath>

#include "annot/annot_store.hpp"
#include "annot/annotation_kinds.hpp"
#include "annot/appearance/border_style.hpp"
#include "annot/appearance/build_appearance.hpp"
#include "annot/appearance/note_icons.hpp"
#include "annot/comment_address.hpp"
#include "annot/default_appearance.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/comment_geometry.hpp"
#include "annot/edit/style_rewrite.hpp"
#include "cos/utf8.hpp"

namespace folionix::annot {
namespace {

// A reference under the key is not followed and counts as no numbers.
std::vector<double> direct_numbers(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    const cos::Array* array = value ? value->as_array() : nullptr;
    return array ? collect_numbers(*array) : std::vector<double>{};
}

// Grey, RGB or CMYK, clamped into 0..1.
std::optional<Rgb3> interior_of(const cos::Dictionary& dict, std::string_view key) {
    const std::vector<double> n = direct_numbers(dict, key);
    Rgb3 rgb;
    if (n.size() == 1)
        rgb = {n[0], n[0], n[0]};
    else if (n.size() == 3)
        rgb = {n[0], n[1], n[2]};
    else if (n.size() == 4)
        rgb = {(1 - n[0]) * (1 - n[3]), (1 - n[1]) * (1 - n[3]), (1 - n[2]) * (1 - n[3])};
    else
        return std::nullopt;
    // Must come before the clamp, which would let NaN through and turn an infinity into a
    // plausible 0 or 1.
    if (!std::all_of(rgb.begin(), rgb.end(), acceptable_number))
        return std::nullopt;
    for (double& v : rgb)
        v = std::clamp(v, 0.0, 1.0);
    return rgb;
}

bool takes_bs_width(std::string_view subtype) {
    return subtype == "Ink" || subtype == "Line" || subtype == "Square" || subtype == "Circle" ||
           subtype == "Polygon" || subtype == "PolyLine";
}

// Page and position count from 0, and one past the end gives none. The dictionary is copied
// because the loaded entry is held only by the local handle.
std::optional<cos::Dictionary> entry_at(const cos::Document& document, std::uint64_t page,
                                        std::uint64_t position) {
    const auto pages = page_refs(document);
    if (!pages || page >= pages->size())
        return std::nullopt;
    const cos::Array annots = page_annots(document, (*pages)[page].number);
    if (position >= annots.size())
        return std::nullopt;
    const cos::SharedObject entry = document.resolve(annots[position]);
    const cos::Dictionary* dict = dictionary_of(*entry);
    return dict ? std::optional<cos::Dictionary>(*dict) : std::nullopt;
}

}  // namespace

// A missing Name, a value that is not a name and an unknown icon all fall back to Note, so callers
// never receive kUnknown.
std::uint8_t note_icon_of(const cos::Dictionary& annotation) {
    const cos::Object* name = annotation.get("Name");
    const auto bytes = name ? name->as_name() : std::nullopt;
    if (!bytes)
        return NoteIcon::Note;
    const std::uint8_t icon = NoteIcon::parse(cos::utf8::decode_lossy(*bytes));
    return icon == NoteIcon::kUnknown ? std::uint8_t{NoteIcon::Note} : icon;
}

std::optional<CommentStyle> comment_style(const cos::Document& document, std::uint64_t page,
                                          std::uint64_t position) {
    const auto dict = entry_at(document, page, position);
    if (!dict)
        return std::nullopt;
    const cos::Object* subtype_value = dict->get("Subtype");
    const auto subtype_name = subtype_value ? subtype_value->as_name() : std::nullopt;
    if (!subtype_name)
        return std::nullopt;
    CommentStyle style;
    style.subtype = cos::utf8::decode_lossy(*subtype_name);
    const bool free_text = style.subtype == "FreeText";
    // A text box uses its entries differently from the other kinds. Its main colour comes from DA
    // and its C is the fill, so C [1 1 0] ends in interior_colour here but in colour for a Square,
    // whose fill is IC.
    if (free_text) {
        const DefaultAppearance da = read_da(*dict);
        style.colour = Rgb3{da.colour[0], da.colour[1], da.colour[2]};
        style.font_size = da.font_size;
        // A text box that has neither entry reports no border, whereas the kinds in takes_bs_width
        // report 1 when BS gives no usable W.
        style.border_width =
            (dict->contains_key("BS") || dict->contains_key("Border")) ? border_width(*dict) : 0.0;
        style.interior_colour = interior_of(*dict, "C");
    } else {
        const std::vector<double> c = direct_numbers(*dict, "C");
        // Only three components count, taken as they stand; a grey or CMYK array leaves the colour
        // unset.
        if (c.size() == 3)
            style.colour = Rgb3{c[0], c[1], c[2]};
        if (takes_bs_width(style.subtype)) {
            const cos::Object* bs = dict->get("BS");
            const cos::Dictionary* bs_dict = bs ? bs->as_dict() : nullptr;
            const cos::Object* w = bs_dict ? bs_dict->get("W") : nullptr;
            style.border_width = w && w->as_number() ? *w->as_number() : 1.0;
        }
        style.interior_colour = interior_of(*dict, "IC");
    }
    style.author = dict_get_text(document, *dict, "T").value_or("");
    style.subject = dict_get_text(document, *dict, "Subj").value_or("");
    style.modified = dict_get_text(document, *dict, "M");
    style.line_endings = current_line_endings(*dict);
    if (style.border_width)
        style.border_style = border_style_name(*dict);
    const cos::Object* ca = dict->get("CA");
    // A missing CA, or one that is not a direct number, means fully opaque.
    style.opacity = ca && (ca->as_integer() || ca->as_real()) ? *ca->as_number() : 1.0;
    // Finds out by a trial build whose result is thrown away. build_comment_appearance relies on
    // the same function, so the answer matches what a later redraw can do, at the cost of building
    // a whole appearance.
    style.restylable = build_appearance(*dict).has_value();
    style.locked = (flags_value(document, *dict) & kLockedFlag) != 0;
    style.fillable = style.subtype == "Square" || style.subtype == "Circle" ||
                     style.subtype == "Polygon" || free_text;
    // 255 stands for no icon, on every kind except Text.
    style.note_icon = style.subtype == "Text" ? note_icon_of(*dict) : std::uint8_t{255};
    return style;
}

// Goes page by page and stops at the first item that counts, so it reads the whole document only
// when there is none. Unreadable pages and entries that are not dictionaries count as no item.
bool has_fill_sign_items(const cos::Document& document) {
    const auto pages = page_refs(document);
    if (!pages)
        return false;
    for (const cos::ObjectId page : *pages) {
        for (const cos::Object& entry : page_annots(document, page.number)) {
            const cos::SharedObject loaded = document.resolve(entry);
            const cos::Dictionary* dict = dictionary_of(*loaded);
            if (!dict)
                continue;
            // Either bit is enough to pass over an entry: F 4 is looked at further, while F 6,
            // which is 4 + 2, is skipped as hidden.
            constexpr std::int64_t kHiddenOrNoView = 2 | 32;
            if ((flags_value(document, *dict) & kHiddenOrNoView) != 0)
                continue;
            if (is_fill_sign_item(document, *dict))
                return true;
        }
    }
    return false;
}

}  // namespace folionix::annot
