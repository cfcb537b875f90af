/*
 * Reads how a field looks from its first widget and writes look changes back into widget
 * dictionaries. Reading takes border and background from the MK and BS entries, and the font and
 * text colour from the default appearance string (DA). Writing has two routes: a partial patch
 * edits just the entries it names, while a complete style rewrites the MK colours and the whole
 * BS. DA strings are changed as plain text, apart from both routes, and stored by their own
 * setters. Dictionary edits work on a copy that is then stored under the object's id, and no state
 * is kept between calls.
 */
#include "forms/author/field_look.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "forms/af/text_classes.hpp"
#include "forms/appearance/default_appearance.hpp"
#include "forms/appearance/helpers.hpp"
#include "forms/object_store.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {
namespace {

// Splits on runs of white space, so "/Helv  12 Tf" gives "/Helv", "12" and "Tf" and no empty
// words. Bytes that are not valid UTF-8 can't count as white space and stay in the word unchanged.
std::vector<std::string> look_words(std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        const std::string_view piece = text.substr(pos, step.length);
        pos += step.length;
        if (step.valid && base::is_white_space(step.code_point)) {
            if (!current.empty()) {
                words.push_back(std::move(current));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // word is collected.
                current.clear();
            }
        } else {
            current += piece;
        }
    }
    if (!current.empty()) {
        words.push_back(std::move(current));
    }
    return words;
}

// The number count alone picks the colour space. CMYK is turned into RGB by scaling each
// complement with the black part: 0.2 0 0 0.5 gives (0.4, 0.5, 0.5). Values are not brought into
// 0..1 here.
std::optional<Rgb> colour_of_numbers(const std::vector<double>& n) {
    switch (n.size()) {
        case 1:
            return Rgb{n[0], n[0], n[0]};
        case 3:
            return Rgb{n[0], n[1], n[2]};
        case 4:
            return Rgb{(1 - n[0]) * (1 - n[3]), (1 - n[1]) * (1 - n[3]), (1 - n[2]) * (1 - n[3])};
        default:
            return std::nullopt;
    }
}

// Returns a copy, so callers can edit it freely and must store it themselves. A null value, or one
// that resolves to something other than a dictionary, gives an empty dictionary, which lets
// callers add entries without a special case.
cos::Dictionary resolved_entries(const cos::Document& document, const cos::Object* value) {
    if (!value) {
        return {};
    }
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    return dict ? *dict : cos::Dictionary{};
}

// NaN needs its own test because std::clamp would hand it back unchanged. With a high of 12, -3
// gives 0 and infinity gives 12.
double clamped(double v, double high) {
    return std::isnan(v) ? 0 : std::clamp(v, 0.0, high);
}

cos::Object rgb_reals(const Rgb& c) {
    return cos::Array{c[0], c[1], c[2]};
}

// The table is indexed by the enum's numeric value, so its order must follow BorderStyle. A value
// beyond the last one is held at index 4 instead of reading past the end.
std::string_view border_style_name(BorderStyle style) {
    static constexpr std::array<std::string_view, 5> kNames{"S", "D", "B", "I", "U"};
    return kNames[std::min<std::size_t>(static_cast<std::size_t>(style), 4)];
}

// ColourKeep matches neither branch, which is how an entry stays as it was.
void apply_colour_change(cos::Dictionary& mk, std::string_view key, const ColourChange& change) {
    if (std::holds_alternative<ColourClear>(change)) {
        mk.remove(key);
    } else if (const Rgb* rgb = std::get_if<Rgb>(&change)) {
        dict_set(mk, key, rgb_reals(*rgb));
    }
}

// Loads the object and hands its dictionary to `change`, then stores it as a dictionary.
template <typename Change>
Result<void> rewrite_entries(cos::Document& document, cos::ObjectId id, Change change) {
    const cos::SharedObject loaded = document.get_object(id.number);
    const cos::Dictionary* dict = dictionary_of(*loaded);
    if (!dict) {
        return std::unexpected(FormError(cos::Error::not_dictionary(id)));
    }
    // The loaded dictionary is reached through a const pointer, so the change is made on a copy
    // and takes effect when that is stored.
    cos::Dictionary copy = *dict;
    change(copy);
    set_object(document, id, cos::Object(std::move(copy)));
    return {};
}

// Stores a sub-dictionary (MK or BS) where it lives: under its own id when the widget refers to
// it, else directly in the widget.
Result<void> store_sub_dictionary(cos::Document& document, cos::ObjectId widget,
                                  std::string_view key, std::optional<cos::ObjectId> own_id,
                                  cos::Dictionary entries) {
    // Writing under the sub-dictionary's own id keeps the widget's reference valid. Any other
    // widget that refers to the same object gets the change as well.
    if (own_id) {
        set_object(document, *own_id, cos::Object(std::move(entries)));
        return {};
    }
    return rewrite_entries(document, widget,
                           [&](cos::Dictionary& dict) { dict_set(dict, key, std::move(entries)); });
}

std::string fill_colour_words(const Rgb& c) {
    return fmt::format("{} {} {} rg", format_number(c[0]), format_number(c[1]),
                       format_number(c[2]));
}

}  // namespace

// Helvetica leaves the switch to share the final return, which also answers for a value outside
// the enum.
std::string_view font_resource_name(FontFamily font) {
    switch (font) {
        case FontFamily::TimesRoman:
            return "TiRo";
        case FontFamily::Courier:
            return "Cour";
        case FontFamily::Helvetica:
            break;
    }
    return "Helv";
}

std::optional<Rgb> colour_from_array(const cos::Document& document, const cos::Object* value) {
    if (!value) {
        return std::nullopt;
    }
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* array = resolved->as_array();
    if (!array) {
        return std::nullopt;
    }
    std::vector<double> numbers;
    for (const cos::Object& element : *array) {
        // Elements are tested as they stand, without resolving them, and those that are not
        // numbers are skipped rather than refused. An array of 0.5 and a name therefore reads as
        // grey 0.5.
        if (element.kind() == cos::Kind::Integer || element.kind() == cos::Kind::Real) {
            numbers.push_back(*element.as_number());
        }
    }
    return colour_of_numbers(numbers);
}

FieldTextStyle field_text_style(const cos::Document& document, const Field& field) {
    cos::Dictionary widget;
    if (!field.widgets.empty()) {
        const cos::SharedObject loaded = document.get_object(field.widgets.front().id.number);
        if (const cos::Dictionary* dict = dictionary_of(*loaded)) {
            widget = *dict;
        }
    }
    const cos::Dictionary mk = resolved_entries(document, widget.get("MK"));
    const cos::Dictionary bs = resolved_entries(document, widget.get("BS"));
    // The field's DA is the starting point, and a DA string in the widget itself replaces it
    // whole. An entry of another type is ignored.
    std::string da = field.da;
    if (const cos::Object* own = widget.get("DA")) {
        const cos::SharedObject resolved = document.resolve(*own);
        if (const cos::String* string = resolved->as_string()) {
            da = cos::decode_text_string(string->bytes);
        }
    }
    const DefaultAppearance parsed = parse_da(da);

    FieldTextStyle style;
    std::vector<double> colour;
    // Keeps the words that read as numbers and passes over the others, so "0 0 1 rg" leaves three
    // numbers and reads as blue. A count that fits no colour space falls back to black.
    for (const std::string& word : look_words(parsed.colour)) {
        if (const auto number = read_float(word)) {
            colour.push_back(*number);
        }
    }
    style.text_colour = colour_of_numbers(colour).value_or(Rgb{0, 0, 0});
    style.border_colour = colour_from_array(document, mk.get("BC"));
    style.background_colour = colour_from_array(document, mk.get("BG"));
    if (const cos::Object* w = bs.get("W")) {
        const cos::SharedObject width = document.resolve(*w);
        if (const auto number = width->as_number()) {
            style.border_width = *number;
        }
    }
    // Only one-letter names are looked at. S and unknown letters keep the default, Solid.
    if (const auto s = bs.get_name("S"); s && s->size() == 1) {
        switch ((*s)[0]) {
            case 'D':
                style.border_style = BorderStyle::Dashed;
                break;
            case 'B':
                style.border_style = BorderStyle::Beveled;
                break;
            case 'I':
                style.border_style = BorderStyle::Inset;
                break;
            case 'U':
                style.border_style = BorderStyle::Underline;
                break;
            default:
                break;
        }
    }
    // The font may be given by its full name or by the resource name that font_resource_name
    // writes, so a DA made here reads back as the same family. Any other font reads as Helvetica.
    if (parsed.font == "Times-Roman" || parsed.font == "TiRo") {
        style.font = FontFamily::TimesRoman;
    } else if (parsed.font == "Courier" || parsed.font == "Cour") {
        style.font = FontFamily::Courier;
    }
    return style;
}

std::string rewrite_da(std::string_view da, std::optional<double> font_size,
                       const LookPatch& look) {
    // Must come before the split: the words are joined with single spaces at the end, which would
    // change the spacing of a DA that nobody asked to change.
    if (!look.font && !look.text_colour && !font_size) {
        return std::string(da);
    }
    std::vector<std::string> words = look_words(da);
    if (look.font || font_size) {
        // The present font and size fill in whichever of the two was not given, since Tf is always
        // written with both operands.
        const DefaultAppearance current = parse_da(da);
        const std::string font_word =
            fmt::format("/{}", look.font ? font_resource_name(*look.font) : current.font);
        const double size = font_size.value_or(current.size);
        const std::string size_word = format_number(clamped(size, kMaxDaFontSize));
        bool placed = false;
        // Searches from the end, as the last Tf is the one in force. The condition stops the index
        // at 2, so i - 2 can't run below zero; a Tf with fewer than two words before it is not
        // matched and a complete one is appended.
        for (std::size_t i = words.size(); i-- > 2;) {
            if (words[i] == "Tf") {
                words[i - 2] = font_word;
                words[i - 1] = size_word;
                placed = true;
                break;
            }
        }
        if (!placed) {
            words.insert(words.end(), {font_word, size_word, "Tf"});
        }
    }
    if (look.text_colour) {
        const Rgb& c = *look.text_colour;
        // The components go out as given. For patches that come through patch_field, check_look
        // has already held them to 0..1.
        const std::vector<std::string> colour{format_number(c[0]), format_number(c[1]),
                                              format_number(c[2]), "rg"};
        bool placed = false;
        for (std::size_t i = words.size(); i-- > 0 && !placed;) {
            const std::size_t operands = words[i] == "rg"  ? 3
                                         : words[i] == "g" ? 1
                                         : words[i] == "k" ? 4
                                                           : 0;
            // Skips words that are not colour operators, and operators with too few words before
            // them for their operands.
            if (operands == 0 || i < operands) {
                continue;
            }
            bool numbers = true;
            for (std::size_t j = i - operands; j < i; ++j) {
                numbers = numbers && read_float(words[j]).has_value();
            }
            if (!numbers) {
                continue;
            }
            // Removes the operands together with their operator and puts the four new words in the
            // same place, so the rest keeps its order. For red, "0 g /Helv 12 Tf" becomes "1 0 0
            // rg /Helv 12 Tf".
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i - operands),
                        words.begin() + static_cast<std::ptrdiff_t>(i + 1));
            words.insert(words.begin() + static_cast<std::ptrdiff_t>(i - operands), colour.begin(),
                         colour.end());
            placed = true;
        }
        if (!placed) {
            words.insert(words.end(), colour.begin(), colour.end());
        }
    }
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) {
            text += ' ';
        }
        text += word;
    }
    return text;
}

// A size of 150 is written as 100, and NaN as 0. The colour is not clamped.
std::string build_da(FontFamily font, double font_size, const Rgb& text_colour) {
    return fmt::format("/{} {} Tf {}", font_resource_name(font),
                       format_number(clamped(font_size, 100)), fill_colour_words(text_colour));
}

// Handles border and background only; the patch's font and text colour belong to the DA and go
// through rewrite_da.
Result<void> apply_look_patch(cos::Document& document, cos::ObjectId widget,
                              const LookPatch& look) {
    const bool colours = !std::holds_alternative<ColourKeep>(look.border_colour) ||
                         !std::holds_alternative<ColourKeep>(look.background_colour);
    if (!colours && !look.border_width && !look.border_style) {
        return {};
    }
    const cos::SharedObject loaded = document.get_object(widget.number);
    const cos::Dictionary* dict = dictionary_of(*loaded);
    if (!dict) {
        return std::unexpected(FormError::message("the widget is not a dictionary"));
    }
    // This copy keeps the MK and BS values pointed to below alive while storing MK replaces the
    // widget's dictionary. BS can still be read from it afterwards, because that first store
    // changes nothing but MK.
    const cos::Dictionary entries = *dict;
    if (colours) {
        const cos::Object* mk_value = entries.get("MK");
        // Starting from the present entries keeps those the patch doesn't name, such as a caption
        // or rotation.
        cos::Dictionary mk = resolved_entries(document, mk_value);
        apply_colour_change(mk, "BC", look.border_colour);
        apply_colour_change(mk, "BG", look.background_colour);
        const auto own = mk_value ? mk_value->as_reference() : std::nullopt;
        if (auto stored = store_sub_dictionary(document, widget, "MK", own, std::move(mk));
            !stored) {
            return stored;
        }
    }
    if (look.border_width || look.border_style) {
        const cos::Object* bs_value = entries.get("BS");
        cos::Dictionary bs = resolved_entries(document, bs_value);
        if (look.border_width) {
            dict_set(bs, "W", cos::Object(*look.border_width));
        }
        if (look.border_style) {
            dict_set(bs, "S", cos::Object::name(border_style_name(*look.border_style)));
            // A dash pattern already there is kept; the pattern of 3 is only for a border that has
            // none.
            if (*look.border_style == BorderStyle::Dashed && !bs.contains_key("D")) {
                dict_set(bs, "D", cos::Array{cos::Object(3)});
            }
        }
        const auto own = bs_value ? bs_value->as_reference() : std::nullopt;
        return store_sub_dictionary(document, widget, "BS", own, std::move(bs));
    }
    return {};
}

// The caller passes the widget's present MK entries, so what is not a colour survives. A style
// without a border or background colour removes that entry. Unlike the partial patch, MK and BS
// are both written directly into the widget, even where they were references.
Result<void> apply_text_style(cos::Document& document, cos::ObjectId widget, cos::Dictionary mk,
                              const FieldTextStyle& style) {
    const auto set_colour = [&](std::string_view key, const std::optional<Rgb>& colour) {
        if (colour) {
            dict_set(mk, key,
                     rgb_reals({clamped((*colour)[0], 1), clamped((*colour)[1], 1),
                                clamped((*colour)[2], 1)}));
        } else {
            mk.remove(key);
        }
    };
    set_colour("BC", style.border_colour);
    set_colour("BG", style.background_colour);
    // BS starts from nothing, so an old dash pattern or any other entry in it is dropped.
    cos::Dictionary bs{{"W", cos::Object(clamped(style.border_width, 12))},
                       {"S", cos::Object::name(border_style_name(style.border_style))}};
    if (style.border_style == BorderStyle::Dashed) {
        bs.set("D", cos::Array{cos::Object(3)});
    }
    return rewrite_entries(document, widget, [&](cos::Dictionary& dict) {
        dict_set(dict, "MK", std::move(mk));
        dict_set(dict, "BS", std::move(bs));
    });
}

Result<void> set_widget_da(cos::Document& document, cos::ObjectId id, std::string_view da) {
    return rewrite_entries(document, id, [&](cos::Dictionary& dict) {
        dict_set(dict, "DA", cos::Object::string(da));
    });
}

Result<void> replace_widget_da(cos::Document& document, cos::ObjectId id, std::string_view da) {
    return rewrite_entries(document, id, [&](cos::Dictionary& dict) {
        // A widget without a DA of its own takes the field's, so adding one here would cut it off
        // from later changes to the field.
        if (dict.contains_key("DA")) {
            dict_set(dict, "DA", cos::Object::string(da));
        }
    });
}

}  // namespace folionix::forms
