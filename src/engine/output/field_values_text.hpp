#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "render/page_text.hpp"

namespace folionix::forms {
struct FieldList;
}

// Form-field values in a page's exported text. A field's value is part of what the page says,
// but a field whose appearance was never drawn (a form that asks readers to draw it, or a value
// set without one) leaves no characters to read.
namespace folionix::engine {

// A value and where its widget sits, in the page space of the page's text (top-left origin,
// y down, points).
struct FieldText {
    render::Box rect;
    std::string text;
};

// What each widget of a field shows of its value: a text field its text, a combo box or a list
// box the shown text of its choices, a check box or a radio button its state as a sign
// (kChecked, kUnchecked, kRadioOn, kRadioOff).
inline constexpr std::string_view kChecked = "\u2612";
inline constexpr std::string_view kUnchecked = "\u2610";
inline constexpr std::string_view kRadioOn = "\u25C9";
inline constexpr std::string_view kRadioOff = "\u25CB";

// The shown values of every page's fields, by page index (`page_count` lists), from the
// document's field list (read once by callers that need it for more). Password fields, push
// buttons, signatures and hidden widgets are left out; a widget without a value is listed with
// an empty text, for what its appearance draws.
std::vector<std::vector<FieldText>> field_texts_by_page(const cos::Document& document,
                                                        const forms::FieldList& list,
                                                        std::uint64_t page_count);
std::vector<std::vector<FieldText>> field_texts_by_page(const cos::Document& document,
                                                        std::uint64_t page_count);

// The page's text with each value its widget's appearance does not already show entered where
// the widget sits: after the text to its left on the same line, before the text to its right,
// or as a line of its own before the first line below it. Its characters lie in the widget's
// box, one per code point; white space in a value becomes word spaces. The page's form rows are
// then read in order (`form_rows_in_order`), each value beside its label.
render::PageText page_text_with_field_values(const render::PageText& text,
                                             std::span<const FieldText> fields);

// That text read in reading order: lines parted by line feeds, words by spaces, ligatures
// spelled out in their letters.
std::string text_with_field_values(const render::PageText& text,
                                   std::span<const FieldText> fields);

}  // namespace folionix::engine
