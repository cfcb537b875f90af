/*
 * Draws the normal appearance of form widgets and stores it under their AP entry.
 * build_widget_appearance finds the field and, for one widget after another, picks a drawing
 * routine by the field's kind, joins the new entries with the old AP through merge_appearance_dict
 * and stores a changed clone of the widget. Push buttons are painted in layers: background and
 * border, icon, caption. A character no font could draw travels back as `undrawn`, is marked on
 * the widget and finally leads to mark_need_appearances.
 */
#include "forms/appearance/widget_appearance.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

#include "cos/text_string.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/text_width.hpp"
#include "fonts/undrawn.hpp"
#include "fonts/winansi.hpp"
#include "forms/appearance/check_drawing.hpp"
#include "forms/appearance/default_appearance.hpp"
#include "forms/appearance/fallback_glyphs.hpp"
#include "forms/appearance/text_appearance.hpp"
#include "forms/appearance_refresh.hpp"
#include "forms/field_list.hpp"
#include "forms/object_store.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

// Bounds for a caption whose DA gives no usable font and size: it is set at 60% of the height less
// 4 points, so a button 20 high gets 9.6, one 40 high is held at 14 and one 8 high is raised to 4.
constexpr double kMaxCaptionSize = 14.0;
constexpr double kMinCaptionSize = 4.0;
constexpr std::int64_t kIconOnly = 1;

// A number with exactly `decimals` places; NaN and infinities, which no reader takes, as 0.
std::string fixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        value = 0;
    }
    // Fixed notation writes out the whole integer part, up to 309 digits for the largest double.
    // to_chars ignores the locale, which keeps the decimal separator a point, as PDF syntax needs.
    std::array<char, 400> buffer;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

// The standard font a DA's resource name stands for, with its width table (Helvetica, Times
// and Courier rows of the standard widths); Helvetica for any other name.
struct CaptionFont {
    std::string_view resource = "Helv";
    std::string_view base_font = "Helvetica";
    int widths = 0;
};

CaptionFont caption_font(std::string_view resource) {
    if (resource == "Cour")
        return {"Cour", "Courier", 8};
    if (resource == "TiRo")
        return {"TiRo", "Times-Roman", 4};
    return {};
}

cos::Dictionary font_resources(const CaptionFont& font) {
    cos::Dictionary dict{{"Type", cos::Object::name("Font")},
                         {"Subtype", cos::Object::name("Type1")},
                         {"BaseFont", cos::Object::name(font.base_font)},
                         {"Encoding", cos::Object::name("WinAnsiEncoding")}};
    return cos::Dictionary{
        {"Font", cos::Dictionary{{std::string(font.resource), std::move(dict)}}}};
}

// The DA of a widget, or of the field it belongs to (a few levels up, so a cycle ends).
std::string widget_da(const cos::Document& document, cos::Dictionary dict) {
    for (int level = 0; level < 32; ++level) {
        if (const cos::Object* da = dict.get("DA")) {
            const cos::SharedObject value = document.resolve(*da);
            if (const cos::String* s = value->as_string())
                return s->bytes;
        }
        const cos::Object* parent = dict.get("Parent");
        // `parent` points into `dict`, so the parent's dictionary is resolved into its own object
        // before `dict` is overwritten.
        std::optional<cos::Dictionary> up = parent ? document.resolve_dict(*parent) : std::nullopt;
        if (!up)
            break;
        dict = std::move(*up);
    }
    return {};
}

// Returns a copy, which does not depend on later changes to the document. An object that is no
// dictionary gives an empty one.
cos::Dictionary widget_dictionary(const cos::Document& document, cos::ObjectId id) {
    const cos::SharedObject object = document.get_object(id.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    return dict ? *dict : cos::Dictionary{};
}

// The caption centred across the button at height y, in the standard font, with characters
// outside WinAnsi taken from installed faces embedded into `resources`; what no face has is
// drawn as "?" and recorded in `undrawn`.
std::string caption_operators(cos::Document& document, const CaptionFont& font,
                              const std::string& caption, double size, double width, double y,
                              cos::Dictionary& resources, std::optional<char32_t>& undrawn) {
    FieldFont field_font;
    field_font.resource_name = std::string(font.resource);
    // The family is the base font's name up to the hyphen: Times-Roman gives Times. Courier has
    // none, so find returns npos and substr keeps the whole name.
    field_font.fallback_style.family = std::string(font.base_font.substr(0, font.base_font.find('-')));
    const std::string lines[] = {caption};
    FallbackGlyphs faces(field_font, lines);
    const cos::Object* fonts_entry = resources.get("Font");
    cos::Dictionary font_dict =
        fonts_entry && fonts_entry->as_dict() ? *fonts_entry->as_dict() : cos::Dictionary{};
    // The faces are embedded before the caption is split and measured, and `font_dict` goes back
    // into the resources afterwards. When embed returns false the caption stays one piece.
    const bool embedded = faces.embed(document, font_dict, lines, size);
    resources.set("Font", std::move(font_dict));
    const std::vector<TextPiece> pieces =
        embedded ? faces.pieces(caption) : std::vector<TextPiece>{TextPiece{caption}};
    const auto piece_width = [&](const TextPiece& piece) {
        return piece.fallback ? faces.width(piece.text, size)
                              : fonts::standard_text_width(font.widths, piece.text, size);
    };
    // What the pieces leave of the width is split evenly: with a width of 100 and pieces of 30 and
    // 20, x starts at 25 and the second piece at 55. A caption that is too wide overhangs both
    // sides alike.
    double x = width;
    for (const TextPiece& piece : pieces) x -= piece_width(piece);
    x *= 0.5;
    std::string out;
    // Counts fallback pieces only, because show is indexed by them and not by the position in
    // `pieces`.
    std::size_t shown = 0;
    bool in_standard_font = true;
    for (const TextPiece& piece : pieces) {
        if (piece.fallback) {
            const FallbackGlyphs::Shown& fallback = faces.show(shown++);
            out += fmt::format("1 0 0 1 {} {} Tm /{} {} Tf\n{}", fixed(x, 3), fixed(y, 3),
                               fallback.resource, fixed(size, 2), fallback.operators);
            in_standard_font = false;
        } else {
            // A fallback piece leaves its own font selected, so the standard one is set again
            // before the next standard piece. A standard first piece needs no Tf, as the caller
            // has written it after BT.
            if (!in_standard_font) out += fmt::format("/{} {} Tf ", font.resource, fixed(size, 2));
            in_standard_font = true;
            // An earlier record is kept, so the caption's first undrawable character is the one
            // reported.
            if (!undrawn) undrawn = fonts::first_unencodable(piece.text);
            out += fmt::format("1 0 0 1 {} {} Tm {} Tj ", fixed(x, 3), fixed(y, 3),
                               fonts::pdf_literal_string(fonts::winansi_text(piece.text)));
        }
        x += piece_width(piece);
    }
    return out;
}

struct ButtonAppearance {
    cos::Object stream;
    std::optional<char32_t> undrawn;
};

ButtonAppearance push_button_appearance(cos::Document& document, const Widget& widget) {
    const ButtonBackground background = button_background(document, widget);
    const double bw = background.box.width;
    const double bh = background.box.height;
    std::string content = background.operators;
    const cos::Dictionary dict = widget_dictionary(document, widget.id);
    // A caption set in a standard font at a given size keeps them: a reader without an
    // appearance showed it so, and flattening must not change the look.
    const DefaultAppearance da = parse_da(widget_da(document, dict));
    // Size 0 in a DA means automatic size, so it counts as not given. Font, size and colour are
    // then taken together from the defaults: Helvetica, a fitted size and black.
    const bool given = da.size > 0 && (da.font == "Helv" || da.font == "Cour" || da.font == "TiRo");
    const CaptionFont font = given ? caption_font(da.font) : CaptionFont{};
    cos::Dictionary resources = font_resources(font);

    std::string caption;
    std::optional<std::int64_t> text_position;
    std::optional<cos::ObjectId> icon;
    if (const cos::Object* mk_entry = dict.get("MK")) {
        const cos::SharedObject mk_object = document.resolve(*mk_entry);
        if (const cos::Dictionary* mk = dictionary_of(*mk_object)) {
            if (const cos::Object* ca = mk->get("CA")) {
                const cos::SharedObject text = document.resolve(*ca);
                if (const cos::String* s = text->as_string()) {
                    caption = cos::decode_text_string(s->bytes);
                }
            }
            if (const cos::Object* tp = mk->get("TP")) {
                text_position = tp->as_whole_number();
            }
            if (const cos::Object* i = mk->get("I")) {
                icon = i->as_reference();
            }
        }
    }

    if (icon) {
        const cos::SharedObject icon_object = document.get_object(icon->number);
        const cos::Stream* stream = icon_object->as_stream();
        const cos::Object* bbox = stream ? stream->dict.get("BBox") : nullptr;
        const cos::Array* box = bbox ? bbox->as_array() : nullptr;
        std::vector<double> numbers;
        if (box) {
            for (const cos::Object& element : *box) {
                if (const auto number = element.as_number())
                    numbers.push_back(*number);
            }
        }
        // Only a box with its corners in ascending order passes, which keeps the divisions by `iw`
        // and `ih` away from zero and negative sizes. Otherwise the button is drawn without its
        // icon.
        if (numbers.size() == 4 && numbers[0] < numbers[2] && numbers[1] < numbers[3]) {
            const double iw = numbers[2] - numbers[0];
            const double ih = numbers[3] - numbers[1];
            // A margin of 1 point on each side leaves the border free, and the smaller ratio keeps
            // the proportions. A 50 by 40 icon in a 102 by 22 button has ratios 2 and 0.5, so it
            // is drawn 25 by 20. A button under 2 points gives a negative ratio, which is raised
            // to 0.
            const double across = (bw - 2) / iw;
            const double down = (bh - 2) / ih;
            const double scale = std::max(std::isnan(down) ? across : std::min(across, down), 0.0);
            // Centres the scaled icon and takes back the offset of its box: in the same example,
            // with a box starting at the origin, tx is 38.5 and ty is 1.
            const double tx = (bw - iw * scale) * 0.5 - numbers[0] * scale;
            const double ty = (bh - ih * scale) * 0.5 - numbers[1] * scale;
            content += fmt::format("q {} 0 0 {} {} {} cm /Icon Do Q\n", fixed(scale, 6),
                                   fixed(scale, 6), fixed(tx, 3), fixed(ty, 3));
            resources.set("XObject", cos::Dictionary{{"Icon", *icon}});
        }
    }

    std::optional<char32_t> undrawn;
    // A missing TP also compares unequal to kIconOnly, so the caption is drawn by default.
    if (text_position != kIconOnly && !caption.empty()) {
        const double fitted = std::min(kMaxCaptionSize, std::max(kMinCaptionSize, (bh - 4) * 0.6));
        const double size = given ? da.size : fitted;
        content += fmt::format("BT /{} {} Tf {} ", font.resource, fixed(size, 2),
                               given ? da.colour : std::string("0 g"));
        // The letters are taken to be 0.7 of the size high: in a button 20 high, size 9.6 puts the
        // baseline at 6.64. The call also adds fonts to `resources`, so it comes before they are
        // moved into the form.
        content += caption_operators(document, font, caption, size, bw, (bh - 0.7 * size) * 0.5,
                                     resources, undrawn);
        content += "ET\n";
    }
    return ButtonAppearance{form_xobject(background.box, content, std::move(resources)), undrawn};
}

}  // namespace

// Elements that are not numbers are skipped before the count. Gray and CMYK colours, with one and
// four numbers, give nullopt.
std::optional<std::string> mk_rgb(const cos::Dictionary& mk, std::string_view key) {
    const cos::Object* entry = mk.get(key);
    const cos::Array* array = entry ? entry->as_array() : nullptr;
    if (!array) {
        return std::nullopt;
    }
    std::vector<std::string> numbers;
    for (const cos::Object& element : *array) {
        if (const auto number = element.as_number())
            numbers.push_back(format_number(*number));
    }
    if (numbers.size() != 3) {
        return std::nullopt;
    }
    return fmt::format("{} {} {}", numbers[0], numbers[1], numbers[2]);
}

// The operators are laid out in the returned box, so a caller has to use that same box for the
// form.
ButtonBackground button_background(const cos::Document& document, const Widget& widget) {
    const cos::Dictionary dict = widget_dictionary(document, widget.id);
    ButtonBackground result{{}, appearance_box(widget.rect, widget_rotation(document, dict))};
    const double bw = result.box.width;
    const double bh = result.box.height;
    const cos::Object* mk_entry = dict.get("MK");
    const cos::Dictionary* mk = mk_entry ? dictionary_of(*mk_entry) : nullptr;
    if (!mk) {
        return result;
    }
    // The fill comes first; painted after the border, it would cover the line.
    if (const auto background = mk_rgb(*mk, "BG")) {
        result.operators +=
            fmt::format("{} rg 0 0 {} {} re f\n", *background, fixed(bw, 3), fixed(bh, 3));
    }
    // A stroke lies half on either side of its path. Inset by 0.5, the path of a 100 by 20 box is
    // 99 by 19, and the 1-point line ends exactly at the box's edges.
    if (const auto border = mk_rgb(*mk, "BC")) {
        result.operators += fmt::format("{} RG 1 w 0.5 0.5 {} {} re S\n", *border, fixed(bw - 1, 3),
                                        fixed(bh - 1, 3));
    }
    return result;
}

cos::Object form_xobject(const FormBox& box, std::string_view content, cos::Dictionary resources) {
    cos::Dictionary dict{{"Type", cos::Object::name("XObject")},
                         {"Subtype", cos::Object::name("Form")}};
    set_form_bbox(dict, box);
    dict.set("Resources", std::move(resources));
    const cos::ByteView bytes(reinterpret_cast<const std::uint8_t*>(content.data()),
                              content.size());
    return cos::Stream::new_flate(std::move(dict), bytes);
}

// Without a Resources entry the form suits content that names no font or XObject.
cos::Object store_form_xobject(cos::Document& document, const FormBox& box,
                               std::string_view content) {
    cos::Dictionary dict{{"Type", cos::Object::name("XObject")},
                         {"Subtype", cos::Object::name("Form")}};
    set_form_bbox(dict, box);
    const cos::ByteView bytes(reinterpret_cast<const std::uint8_t*>(content.data()),
                              content.size());
    return add_object(document, cos::Stream::new_flate(std::move(dict), bytes));
}

// Both states share the background, and the on state adds the symbol over it. The result is meant
// for merge_appearance_dict; the widget itself is not changed here.
cos::Dictionary build_check_appearance(cos::Document& document, const Widget& widget,
                                       FieldKind kind, std::string_view on_state) {
    const cos::Dictionary dict = widget_dictionary(document, widget.id);
    const FormBox box = appearance_box(widget.rect, widget_rotation(document, dict));
    const BackgroundBorder background =
        background_and_border(document, dict, box.width, box.height);
    const std::string symbol = check_symbol(widget_mk(document, dict, kind), box.width, box.height);
    const cos::Object on = store_form_xobject(document, box, background.operators + symbol);
    const cos::Object off = store_form_xobject(document, box, background.operators);
    cos::Dictionary states;
    states.set(decode_name_escapes(on_state), on);
    states.set("Off", off);
    return cos::Dictionary{{"N", std::move(states)}};
}

Result<void> build_widget_appearance(cos::Document& document, std::string_view full_name,
                                     std::optional<std::size_t> index) {
    const FieldList list = fields(document);
    const auto found = std::find_if(list.fields.begin(), list.fields.end(),
                                    [&](const Field& f) { return f.name == full_name; });
    if (found == list.fields.end()) {
        return std::unexpected(FormError::no_such_field(std::string(full_name)));
    }
    return build_widget_appearance(document, *found, index);
}

Result<void> build_widget_appearance(cos::Document& document, const Field& field,
                                     std::optional<std::size_t> index) {
    std::size_t first = 0;
    std::size_t last = field.widgets.size();
    // Narrows the loop to one widget: index 2 of 3 gives the range 2 to 3. An index past the end
    // gives an empty range, so nothing is drawn and the call succeeds.
    if (index) {
        first = *index;
        last = std::min(*index + 1, field.widgets.size());
    }
    bool any_undrawn = false;
    for (std::size_t i = first; i < last; ++i) {
        const Widget& widget = field.widgets[i];
        std::optional<char32_t> undrawn;
        cos::Dictionary entries;
        switch (field.kind) {
            case FieldKind::Text:
            case FieldKind::Combo:
            case FieldKind::List: {
                TextAppearance text =
                    build_text_appearance(document, field, widget, field.value, true);
                entries.set("N", add_object(document, std::move(text.stream)));
                undrawn = text.undrawn;
                break;
            }
            case FieldKind::CheckBox:
            case FieldKind::Radio:
                entries = build_check_appearance(document, widget, field.kind,
                                                 widget.on_state.value_or("Yes"));
                break;
            case FieldKind::PushButton: {
                ButtonAppearance button = push_button_appearance(document, widget);
                entries.set("N", add_object(document, std::move(button.stream)));
                undrawn = button.undrawn;
                break;
            }
            case FieldKind::Signature: {
                const ButtonBackground background = button_background(document, widget);
                entries.set("N", add_object(document, form_xobject(background.box,
                                                                   background.operators, {})));
                break;
            }
        }
        // The merge resolves the new N to learn its states, so the streams have to be in the
        // document by now.
        const cos::Dictionary merged = merge_appearance_dict(document, widget.id.number, entries);
        // The change is made on a clone and takes effect through set_object. On an error the
        // widgets handled before this one keep their new appearance.
        cos::Object changed = document.get_object(widget.id.number)->clone();
        cos::Dictionary* dict = changed.as_dict();
        if (!dict && changed.as_stream()) {
            dict = &changed.as_stream()->dict;
        }
        if (!dict) {
            return std::unexpected(FormError(cos::Error::not_dictionary(widget.id)));
        }
        dict_set(*dict, "AP", merged);
        fonts::set_undrawn_marker(*dict, undrawn);
        set_object(document, widget.id, std::move(changed));
        any_undrawn = any_undrawn || undrawn.has_value();
    }
    // One widget with a missing character is enough to ask readers to make the appearances
    // themselves.
    if (any_undrawn) {
        return mark_need_appearances(document);
    }
    return {};
}

}  // namespace folionix::forms
