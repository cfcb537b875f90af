#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "ui/field_props/field_dialog.hpp"

// The rules the field-properties and Duplicate Field dialogs apply to their records, apart from
// the drawing: which tabs a kind offers, flag boxes, the comb and rotation rules, format
// categories and their example line, the action draft, and the pages a duplicate goes onto.
namespace folionix::ui::field_props {

std::string_view dialog_title(std::uint8_t kind);
// The tabs offered for a kind, in order.
std::vector<std::uint8_t> offered_tabs(std::uint8_t kind);
std::string_view tab_label(std::uint8_t tab);

// A check box over one bit of the field flags, shown inverted for the "do not" flags.
bool flag_ticked(std::uint32_t flags, std::uint32_t mask, bool inverted);
void set_flag(std::uint32_t& flags, std::uint32_t mask, bool inverted, bool ticked);

// Field flag bits the dialog's check boxes change.
inline constexpr std::uint32_t kPasswordFlag = 0x2000;
inline constexpr std::uint32_t kEditFlag = 0x40000;
inline constexpr std::uint32_t kSortFlag = 0x80000;
inline constexpr std::uint32_t kFileSelectFlag = 0x100000;
inline constexpr std::uint32_t kMultiSelectFlag = 0x200000;
inline constexpr std::uint32_t kDoNotSpellCheckFlag = 0x400000;
inline constexpr std::uint32_t kDoNotScrollFlag = 0x800000;
inline constexpr std::uint32_t kCombFlag = 0x1000000;
inline constexpr std::uint32_t kRichTextFlag = 0x2000000;
inline constexpr std::uint32_t kRadiosInUnisonFlag = 0x2000000;
inline constexpr std::uint32_t kCommitOnSelChangeFlag = 0x4000000;

// A comb field is one line of a fixed number of cells: no multi-line, password or file
// selection, and a character limit (10 when none was set).
void apply_comb_rules(FieldPropsState& dialog);

// Sets the rotation; a quarter turn relative to the current one also turns the rectangle about
// its centre.
void set_rotation(FieldPropsState& dialog, std::int64_t degrees);

// "Line Thickness:": 0 Thin (up to 1 point), 1 Medium (up to 2), 2 Thick.
std::uint8_t thickness_choice(double width);

// Appends the "Item:" draft without surrounding white space and empties the draft; a draft of
// white space only adds nothing and stays.
void add_item(FieldPropsState& dialog);

// Format categories: 0 None, 1 Number, 2 Percentage, 3 Date, 4 Time, 5 Special (a mask too).
std::uint8_t format_category(const folionix::forms::FieldFormat& format);
folionix::forms::FieldFormat category_default(std::uint8_t category);
std::span<const std::string_view> date_pictures();
// The currency symbols "Currency symbol:" offers after "None", stored as shown (the Swiss
// franc's keeps its space before the number).
inline constexpr std::array<std::string_view, 5> kCurrencySymbols{"$", "€", "£", "¥", "CHF "};
// The example line's value: the category's sample through the format; none for None and Mask.
std::optional<std::string> format_example(const folionix::forms::FieldFormat& format);

// The Validate tab's choice: on gives the range 0 to 100 when there was none, off forgets it.
void set_range_checked(FieldPropsState& dialog, bool checked);

// The Calculate tab's kind: 0 none, 1 from fields, 2 simplified notation.
std::uint8_t calculation_kind(const folionix::forms::Calculation& calculation);
void set_calculation_kind(FieldPropsState& dialog, std::uint8_t kind);
// A simple calculation's operand ticked (added at the end) or cleared (every entry of that exact
// name removed, the others keeping their order).
void tick_calculation_field(std::vector<std::string>& fields, const std::string& name, bool ticked);

// The action the draft describes, or the message saying what is missing (English).
std::expected<folionix::forms::FieldAction, std::string> parse_action(const ActionDraft& draft);
// Replaces the entry of the same trigger and keeps the list in trigger order.
void add_action(std::vector<folionix::forms::FieldActionEntry>& actions,
                folionix::forms::FieldActionEntry entry);
// "Add" in the Actions tab: adds the draft and empties its text, or keeps why it was refused.
void add_draft_action(FieldPropsState& dialog);
// The message of the refused "Add" while the draft's kind and value are still the refused ones.
std::optional<std::string_view> action_error_text(const FieldPropsState& dialog);
std::string_view trigger_label(folionix::forms::ActionTrigger trigger);

// The full name a field has after its own name became `new_name`: the old name's parent part
// (up to and including its last period) followed by the new name.
std::string renamed_full_name(std::string_view full_name, std::string_view new_name);

// Duplicate Field over a document of `page_count` pages (at least 1): both ends within the
// document and the end never before the start.
void clamp_duplicate(DuplicateFieldRequest& request, std::uint64_t page_count);
// The 0-based pages the field goes onto.
engine::PageList duplicate_pages(const DuplicateFieldRequest& request, std::uint64_t page_count);
engine::EditOp duplicate_edit(const DuplicateFieldRequest& request, std::uint64_t page_count);

}  // namespace folionix::ui::field_props
