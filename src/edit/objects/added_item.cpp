/*
 * Converts text boxes and pictures to the dictionary stored with their stream and back again.
 * Writing leaves out several values that equal their defaults, and reading fills in the same
 * defaults for missing keys, so the two directions have to change together. An item is refused on
 * reading when its kind, rectangle or image reference is unusable; most other bad values fall back
 * to a default. Coordinates are rescaled last, when the page's user unit differs from the one
 * noted with the item.
 */
#include "edit/objects/added_item.hpp"

#include <cmath>

#include "cos/text_string.hpp"
#include "edit/text/page_lookup.hpp"

namespace folionix::edit {
namespace {

cos::Array reals(std::initializer_list<double> values) {
    cos::Array out;
    for (double v : values)
        out.emplace_back(v);
    return out;
}

std::vector<double> numbers_of(const cos::Document& document, const cos::Dictionary& dict,
                               std::string_view key) {
    return read_number_array(document, dict.get(key));
}

// Accepts integers and reals without a fraction: 90.0 reads as 90, while 90.5 reads as none. The
// bound of 9e18 keeps the cast inside the 64-bit range.
std::optional<std::int64_t> whole_number(const cos::Document& document, const cos::Object* value) {
    if (!value)
        return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    if (auto i = resolved->as_integer())
        return i;
    if (auto r = resolved->as_real(); r && std::isfinite(*r) && std::trunc(*r) == *r &&
                                      std::fabs(*r) < 9e18)
        return static_cast<std::int64_t>(*r);
    return std::nullopt;
}

// The writer stores flags, sizes and units directly; a reference in their place is a value of
// another type and reads as the default, as a missing key does.
bool flag(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    return value && value->as_bool().value_or(false);
}

// The result lies between 1 and 75000 whatever the file holds, so read_added_item can divide by
// it.
double stored_user_unit(const cos::Dictionary& dict) {
    const cos::Object* value = dict.get("UserUnit");
    if (!value)
        return 1;
    const auto unit = value->as_number();
    if (!unit || !std::isfinite(*unit) || *unit < 1)
        return 1;
    return std::min(*unit, 75000.0);
}

// The image has to be an indirect reference, since its object id is what the item keeps. The
// caller has checked that rect holds four numbers.
std::optional<AddedItem> read_picture(const cos::Document& document, const cos::Dictionary& dict,
                                      const std::vector<double>& rect) {
    const cos::Object* image = dict.get("Image");
    const auto image_id = image ? image->as_reference() : std::nullopt;
    if (!image_id)
        return std::nullopt;
    AddedPicture picture;
    picture.x0 = rect[0], picture.y0 = rect[1], picture.x1 = rect[2], picture.y1 = rect[3];
    picture.image = *image_id;
    if (auto degrees = whole_number(document, dict.get("Rotate"))) {
        // The remainder keeps the sign of the angle, so negative ones are lifted by a full turn:
        // -90 becomes 270 and gives 3 turns, and 450 becomes 90 and gives 1. Angles between
        // quarter turns are rounded down, so 100 gives 1.
        std::int64_t rest = *degrees % 360;
        if (rest < 0)
            rest += 360;
        picture.turns = static_cast<std::uint8_t>(rest / 90);
    }
    picture.flip_h = flag(dict, "FlipH") ? 1 : 0;
    picture.flip_v = flag(dict, "FlipV") ? 1 : 0;
    // A list of any other length is ignored, which leaves the four crop values at 0.
    if (const auto crop = numbers_of(document, dict, "Crop"); crop.size() == 4) {
        picture.crop_left = crop[0], picture.crop_bottom = crop[1];
        picture.crop_right = crop[2], picture.crop_top = crop[3];
    }
    return picture;
}

// Never refuses: each missing or unreadable key falls back on its own. The font program stays
// empty here and is filled in by read_stream_mark.
AddedText read_text(const cos::Document& document, const cos::Dictionary& dict,
                    const std::vector<double>& rect) {
    AddedText text;
    text.x0 = rect[0], text.y0 = rect[1], text.x1 = rect[2], text.y1 = rect[3];
    if (const cos::Object* value = dict.get("Text"))
        text.text = read_text_string(document, *value).value_or("");
    const StandardFontStyle style = standard_font_style(dict.get_name("Font").value_or("Helvetica"));
    text.family = style.family;
    text.bold = style.bold ? 1 : 0;
    text.italic = style.italic ? 1 : 0;
    text.size = 12;
    if (const cos::Object* value = dict.get("Size")) {
        if (auto size = value->as_number())
            text.size = *size;
    }
    if (const auto colour = numbers_of(document, dict, "Color"); colour.size() == 3)
        text.r = colour[0], text.g = colour[1], text.b = colour[2];
    // The range is tested before the cast to eight bits, where 256 would turn into 0 and pass as
    // left-aligned.
    if (auto align = whole_number(document, dict.get("Align")); align && *align >= 0 && *align <= 3)
        text.align = static_cast<std::uint8_t>(*align);
    return text;
}

}  // namespace

std::string standard_face_name(const AddedText& text) {
    static constexpr std::array<std::array<const char*, 4>, 3> kFaces{{
        {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
        {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
    }};
    const std::size_t family = text.family <= 2 ? text.family : 2;
    // The columns are ordered plain, bold, italic, both. Bold adds 1 and italic adds 2, so a bold
    // italic Times box reads row 1, column 3, Times-BoldItalic.
    const std::size_t style = (text.italic ? 2 : 0) + (text.bold ? 1 : 0);
    return kFaces[family][style];
}

// The rectangle comes from the argument, not from the item's own corners, so a text box is stored
// with the bounds it was laid out in.
cos::Dictionary added_item_description(const AddedItem& item, const std::array<double, 4>& rect,
                                       double user_unit, const cos::Object* embedded_font) {
    cos::Dictionary dict;
    const cos::Array rect_array = reals({rect[0], rect[1], rect[2], rect[3]});
    if (const auto* picture = std::get_if<AddedPicture>(&item)) {
        dict.set("Kind", cos::Object::name("Image"));
        dict.set("Image", cos::Object(picture->image));
        dict.set("Rect", rect_array);
        // Five turns count as one and are stored as 90. No turn at all writes no key, which reads
        // back as 0.
        if (const int turns = picture->turns & 3)
            dict.set("Rotate", turns * 90);
        if (picture->flip_h)
            dict.set("FlipH", true);
        if (picture->flip_v)
            dict.set("FlipV", true);
        if (picture->crop_left != 0 || picture->crop_bottom != 0 || picture->crop_right != 0 ||
            picture->crop_top != 0)
            dict.set("Crop", reals({picture->crop_left, picture->crop_bottom, picture->crop_right,
                                    picture->crop_top}));
    } else {
        const auto& text = std::get<AddedText>(item);
        dict.set("Kind", cos::Object::name("Text"));
        dict.set("Text", cos::Object(cos::text_string(text.text)));
        dict.set("Font", cos::Object::name(standard_face_name(text)));
        dict.set("Size", text.size);
        dict.set("Color", reals({text.r, text.g, text.b}));
        dict.set("Align", static_cast<std::int64_t>(text.align));
        dict.set("Rect", rect_array);
        if (embedded_font)
            dict.set("FXFont", *embedded_font);
    }
    // A missing key reads back as 1, so a unit of 1 is not written.
    if (user_unit != 1)
        dict.set("UserUnit", user_unit);
    return dict;
}

AddedItem with_rect(const AddedItem& item, const std::array<double, 4>& rect) {
    AddedItem out = item;
    // One lambda serves both kinds of item because their corner fields have the same names.
    std::visit([&](auto& it) { it.x0 = rect[0], it.y0 = rect[1], it.x1 = rect[2], it.y1 = rect[3]; },
               out);
    return out;
}

// Reverses standard_face_name: each of its twelve names gives back the family, bold and italic it
// was built from.
StandardFontStyle standard_font_style(std::string_view name) {
    StandardFontStyle style;
    style.family = name.starts_with("Times") ? 1 : name.starts_with("Courier") ? 2 : 0;
    style.bold = name.find("Bold") != std::string_view::npos;
    style.italic =
        name.find("Italic") != std::string_view::npos || name.find("Oblique") != std::string_view::npos;
    return style;
}

std::optional<std::string> read_text_string(const cos::Document& document,
                                            const cos::Object& value) {
    const cos::SharedObject resolved = document.resolve(value);
    if (const cos::String* s = resolved->as_string())
        return cos::decode_text_string(s->bytes);
    return std::nullopt;
}

std::optional<AddedItem> read_added_item(const cos::Document& document,
                                         const cos::Dictionary& dict, double page_user_unit) {
    const auto kind = dict.get_name("Kind");
    // A missing Kind is an empty optional, which differs from both names and is refused here too.
    if (kind != "Image" && kind != "Text")
        return std::nullopt;
    const std::vector<double> rect = numbers_of(document, dict, "Rect");
    if (rect.size() != 4)
        return std::nullopt;
    std::optional<AddedItem> item;
    if (kind == "Image")
        item = read_picture(document, dict, rect);
    else
        item = read_text(document, dict, rect);
    if (!item)
        return std::nullopt;
    // Keeps the item in place in user space after the page's /UserUnit changed.
    const double ratio = page_user_unit / stored_user_unit(dict);
    // An item stored under unit 1 on a page that now has unit 2 gets the ratio 2, so a left edge
    // of 100 becomes 200 and a font size of 12 becomes 24.
    if (ratio != 1) {
        std::visit(
            [&](auto& it) {
                it.x0 *= ratio, it.y0 *= ratio, it.x1 *= ratio, it.y1 *= ratio;
                // Pictures have no size field, so this has to be decided at compile time for the
                // lambda to build for both kinds. A picture's crop values stay as stored.
                if constexpr (std::is_same_v<std::decay_t<decltype(it)>, AddedText>)
                    it.size *= ratio;
            },
            *item);
    }
    return item;
}

}  // namespace folionix::edit
