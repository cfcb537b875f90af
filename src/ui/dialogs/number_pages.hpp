#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/commands/edit_op.hpp"
#include "ui/dialogs/page_dialogs.hpp"

// The Number pages dialog's form: a run of pages, a numbering style, a prefix and a start
// number, turned into one page-label edit. The form outlives the dialog.
namespace folionix::ui::dialogs {

struct NumberPagesForm {
    std::string prefix;
    std::uint64_t first_page = 1;  // 1-based
    std::uint64_t last_page = 1;   // 1-based
    std::int32_t start = 1;
    std::uint8_t style = 0;  // organize::LabelStyle: 0 1,2,3 · 1 I · 2 i · 3 A · 4 a · 5 none
};

inline constexpr std::int32_t number_pages_min_start = 1;
inline constexpr std::int32_t number_pages_max_start = 99999;
inline constexpr std::uint8_t label_style_none = 5;

// The style choice in its listed order. Only the "None" item is a sentence to translate; the
// samples read the same in every language.
struct LabelStyleItem {
    std::uint8_t style;
    std::string_view label;
};
inline constexpr std::array<LabelStyleItem, 6> label_style_items{{{0, "1, 2, 3"},
                                                                  {2, "i, ii, iii"},
                                                                  {1, "I, II, III"},
                                                                  {4, "a, b, c"},
                                                                  {3, "A, B, C"},
                                                                  {5, "None (prefix only)"}}};
// The shown text of a style byte (an unknown byte shows as decimal).
std::string label_style_text(std::uint8_t style);

// Opening: the run covers the selected thumbnails, else the current page; prefix, style and
// start keep their last values.
void prepare_number_pages(NumberPagesForm& form, const PageScope& scope);

// Before drawing: the last page into 1..n (n at least 1), the first into 1..last; the start
// into its field's limits and an unknown style to decimal.
void clamp_number_pages(NumberPagesForm& form, std::uint64_t page_count);

// One label: the prefix, then the number in the style (nothing for "None"); a number the style
// can't write within a label is written in decimal.
std::string label_preview(std::uint8_t style, std::string_view prefix, std::int64_t number);

// "A-i, A-ii … A-viii" for a run, the single label for one page.
std::string number_pages_preview(const NumberPagesForm& form);
// "Labels: {preview}. Later pages keep their labels.", translated and filled.
std::string number_pages_line(const NumberPagesForm& form);

// The edit OK applies: the run 0-based, the start and the style.
engine::EditOp number_pages_edit(const NumberPagesForm& form);

}  // namespace folionix::ui::dialogs
