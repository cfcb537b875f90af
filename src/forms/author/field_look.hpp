#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cos/document.hpp"
#include "forms/error.hpp"
#include "forms/field.hpp"

namespace folionix::forms {

using Rgb = std::array<double, 3>;

// The three standard form fonts (resource names Helv, TiRo and Cour).
enum class FontFamily : std::uint8_t { Helvetica, TimesRoman, Courier };
// The border styles of BS S: S, D, B, I and U.
enum class BorderStyle : std::uint8_t { Solid, Dashed, Beveled, Inset, Underline };

// How a field looks, as its first widget states it.
struct FieldTextStyle {
    double border_width = 1;
    std::optional<Rgb> border_colour;
    std::optional<Rgb> background_colour;
    BorderStyle border_style = BorderStyle::Solid;
    Rgb text_colour{0, 0, 0};
    FontFamily font = FontFamily::Helvetica;

    bool operator==(const FieldTextStyle&) const = default;
};

// Keep the entry, remove it, or write a colour.
struct ColourKeep {
    bool operator==(const ColourKeep&) const = default;
};
struct ColourClear {
    bool operator==(const ColourClear&) const = default;
};
using ColourChange = std::variant<ColourKeep, ColourClear, Rgb>;

// A partial look: only what it names changes. The empty look changes nothing.
struct LookPatch {
    ColourChange border_colour = ColourKeep{};
    ColourChange background_colour = ColourKeep{};
    std::optional<double> border_width;
    std::optional<BorderStyle> border_style;
    std::optional<Rgb> text_colour;
    std::optional<FontFamily> font;

    bool operator==(const LookPatch&) const = default;
};

// Never fails: anything missing or malformed reads as the default.
FieldTextStyle field_text_style(const cos::Document& document, const Field& field);

// One number is grey, three RGB, four CMYK; any other count (or no array) gives none.
std::optional<Rgb> colour_from_array(const cos::Document& document, const cos::Object* value);

std::string_view font_resource_name(FontFamily font);

// The DA with the size and the look's font and text colour put in place of the existing
// operators (appended when it has none); unchanged, spacing included, when nothing is given.
std::string rewrite_da(std::string_view da, std::optional<double> font_size, const LookPatch& look);
// "/Font size Tf r g b rg", the size clamped to 0..100.
std::string build_da(FontFamily font, double font_size, const Rgb& text_colour);

// MK BC/BG and BS of one widget; MK and BS that are objects of their own stay so.
Result<void> apply_look_patch(cos::Document& document, cos::ObjectId widget, const LookPatch& look);
// Rewrites the widget's MK colours and its whole BS from the style, clamping what it writes.
Result<void> apply_text_style(cos::Document& document, cos::ObjectId widget, cos::Dictionary mk,
                              const FieldTextStyle& style);

// DA = the text; replace_widget_da writes it only where the dictionary has a DA already.
Result<void> set_widget_da(cos::Document& document, cos::ObjectId id, std::string_view da);
Result<void> replace_widget_da(cos::Document& document, cos::ObjectId id, std::string_view da);

}  // namespace folionix::forms
