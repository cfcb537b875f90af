/*
 * Dialog state goes in by reference, and these functions turn it into labels, tab lists, formats
 * and edits, or settle what one setting does to the others. No mutable state is kept here, so a
 * result depends on the arguments alone. Kinds, tabs, categories and triggers are plain numbers
 * that index fixed tables or match variant positions, which makes their order part of the
 * contract. An action runs from the draft through parse_action, which may refuse it, into
 * add_action; add_draft_action joins the two and records a refusal, which action_error_text shows
 * until the draft changes. A duplicate request becomes a page list and then an edit.
 */
#include "ui/field_props/field_rules.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "engine/links/link_safety.hpp"
#include "forms/af/number_format.hpp"
#include "ui/records/record_helpers.hpp"

namespace folionix::ui::field_props {

namespace {

// Indexed by the kind number in dialog_title, so a new title has to go at the position of its
// kind.
constexpr std::array<std::string_view, 7> kTitles{
    "Text Field Properties",       "Check Box Properties", "Radio Button Properties",
    "Button Properties",           "Dropdown Properties",  "List Box Properties",
    "Digital Signature Properties"};
constexpr std::array<std::string_view, 8> kTabLabels{
    "General", "Appearance", "Position", "Options", "Format", "Validate", "Calculate", "Actions"};
constexpr std::array<std::string_view, 18> kDatePictures{
    "m/d",         "m/d/yy",       "mm/dd/yy",       "mm/yy",        "d-mmm",
    "d-mmm-yy",    "dd-mmm-yy",    "yy-mm-dd",       "mmm-yy",       "mmmm-yy",
    "mmm d, yyyy", "mmmm d, yyyy", "m/d/yy h:MM tt", "m/d/yy HH:MM", "m/d/yyyy",
    "mm/dd/yyyy",  "yyyy-mm-dd",   "dd/mm/yyyy"};
// Indexed by the numeric trigger value. Both trigger_label and add_draft_action cap that value at
// 5, the last position here, so a longer table needs both caps raised.
constexpr std::array<std::string_view, 6> kTriggerLabels{"Mouse Up",   "Mouse Down", "Mouse Enter",
                                                         "Mouse Exit", "On Focus",   "On Blur"};

std::string trimmed(std::string_view text) {
    return std::string(base::trim_white_space(text));
}

// An address other viewers would open as it stands: only complete web and e-mail addresses, so
// a script or local-file address never becomes a link or a submit target.
std::expected<std::string, std::string> checked_address(std::string_view text) {
    // Trimmed first, so spaces around a pasted address do not reach the check and a text of spaces
    // counts as empty.
    const std::string address = trimmed(text);
    if (address.empty())
        return std::unexpected("Enter a URL");
    auto checked = engine::check_link_uri(address);
    if (!checked)
        return std::unexpected(
            fmt::format("This address can't be used because {}.", checked.error().to_string()));
    // What is stored is the address the check returns, not the text as typed.
    return std::move(*checked);
}

// Accepts one optional plus sign and then digits only: " +12 " gives 12, while "-3", "1.5" and
// "++2" give nothing.
std::optional<std::uint64_t> page_number(std::string_view text) {
    text = base::trim_white_space(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    // from_chars stops at the first character it can't use, so without the digit test "12abc"
    // would be read as 12. The empty test is separate because all_of holds for an empty text.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The error covers numbers too large for 64 bits. Zero is refused because parse_action
    // subtracts one from the result, which would wrap around.
    if (error != std::errc() || value < 1)
        return std::nullopt;
    return value;
}

}  // namespace

// A kind past the end of the table takes the last title, so the lookup stays inside the array.
std::string_view dialog_title(std::uint8_t kind) {
    return kTitles[std::min<std::size_t>(kind, kTitles.size() - 1)];
}

// A text field or dropdown gets all eight tabs, a check box five and a signature four. Actions is
// added after the conditional tabs so that it comes last in each case.
std::vector<std::uint8_t> offered_tabs(std::uint8_t kind) {
    std::vector<std::uint8_t> tabs{kGeneralTab, kAppearanceTab, kPositionTab};
    if (kind != kSignature)
        tabs.push_back(kOptionsTab);
    if (kind == kText || kind == kDropdown) {
        tabs.push_back(kFormatTab);
        tabs.push_back(kValidateTab);
        tabs.push_back(kCalculateTab);
    }
    tabs.push_back(kActionsTab);
    return tabs;
}

std::string_view tab_label(std::uint8_t tab) {
    return kTabLabels[std::min<std::size_t>(tab, kTabLabels.size() - 1)];
}

// The comparison works as an exclusive or: for an inverted box over the do-not-scroll bit, a clear
// bit shows as ticked and a set bit as empty.
bool flag_ticked(std::uint32_t flags, std::uint32_t mask, bool inverted) {
    return ((flags & mask) != 0) != inverted;
}

// The counterpart of flag_ticked: ticking an inverted box clears the bit and unticking it sets the
// bit. Both need the same mask and inversion for the box to read back as it was set.
void set_flag(std::uint32_t& flags, std::uint32_t mask, bool inverted, bool ticked) {
    if (ticked == inverted)
        flags &= ~mask;
    else
        flags |= mask;
}

// Works on the state as it is now, so the comb bit has to be set before the call. Without that bit
// nothing changes, and switching comb off later does not bring back the settings cleared here.
void apply_comb_rules(FieldPropsState& dialog) {
    if ((dialog.flags & kCombFlag) == 0)
        return;
    dialog.multi_line = false;
    dialog.limit_length = true;
    dialog.flags &= ~(kPasswordFlag | kFileSelectFlag);
    if (dialog.max_length == 0)
        dialog.max_length = 10;
}

void set_rotation(FieldPropsState& dialog, std::int64_t degrees) {
    // Compared before the new rotation is stored, since the old value is needed. Going from 0 to
    // 90 is a quarter turn; going from 90 to 270 is not, and the rectangle then stays as it is.
    const bool quarter = (dialog.rotation % 180 == 0) != (degrees % 180 == 0);
    dialog.rotation = degrees;
    if (!quarter)
        return;
    // The last two numbers are a size, not a corner. For 100, 200, 80, 20 the shift is 30 and the
    // result 130, 170, 20, 80; the centre is 140, 210 both before and after.
    auto& [left, bottom, width, height] = dialog.rect;
    const double shift = (width - height) / 2;
    left += shift;
    bottom -= shift;
    std::swap(width, height);
}

std::uint8_t thickness_choice(double width) {
    if (width <= 1)
        return 0;
    return width <= 2 ? 1 : 2;
}

void add_item(FieldPropsState& dialog) {
    std::string item = trimmed(dialog.item_draft);
    // A blank draft stays in the box, so the user sees why nothing was added.
    if (item.empty())
        return;
    // The same text fills both strings of the option. Items already in the list are not compared,
    // so a repeated text is added again.
    dialog.items.push_back(folionix::forms::ChoiceOption{item, item});
    dialog.item_draft.clear();
}

// The variant's position doubles as the category number, so reordering the alternatives of
// FieldFormat would change the categories. A mask is picked out first because it has no category
// of its own.
std::uint8_t format_category(const folionix::forms::FieldFormat& format) {
    if (std::holds_alternative<folionix::forms::MaskFormat>(format))
        return 5;
    return static_cast<std::uint8_t>(std::min<std::size_t>(format.index(), 5));
}

// The case numbers have to match the ones format_category returns. A number outside 1 to 5 gives
// no format.
folionix::forms::FieldFormat category_default(std::uint8_t category) {
    switch (category) {
        case 1:
            return folionix::forms::NumberFormat{.decimals = 2,
                                                 .separator_style = 0,
                                                 .negative_style = 0,
                                                 .currency = "",
                                                 .currency_prepend = true};
        case 2:
            return folionix::forms::PercentFormat{.decimals = 2, .separator_style = 0};
        case 3:
            return folionix::forms::DateFormat{"mm/dd/yyyy"};
        case 4:
            return folionix::forms::TimeFormat{"HH:MM"};
        case 5:
            return folionix::forms::SpecialFormat{0};
        default:
            return folionix::forms::NoFormat{};
    }
}

std::span<const std::string_view> date_pictures() {
    return kDatePictures;
}

std::optional<std::string> format_example(const folionix::forms::FieldFormat& format) {
    std::string_view sample;
    switch (format.index()) {
        case 1:
        case 2:
            // Negative, with four whole digits and one decimal, so the sign style, the separators
            // and the number of decimals each have something to act on.
            sample = "-1234.5";
            break;
        case 3:
            sample = "10/1/2026";
            break;
        case 4:
            sample = "14:05";
            break;
        case 5:
            // Special format 2 takes a sample of ten digits, the others one of nine. std::get
            // throws unless SpecialFormat is the alternative at position 5, so this case depends
            // on the variant's order too.
            sample = std::get<folionix::forms::SpecialFormat>(format).special == 2 ? "5551234567"
                                                                                   : "123456789";
            break;
        default:
            return std::nullopt;
    }
    return folionix::forms::format_value(format, sample);
}

// Ticking a box that already has a range keeps its limits. Unticking and ticking again starts from
// 0 and 100, because the old limits are gone.
void set_range_checked(FieldPropsState& dialog, bool checked) {
    if (!checked)
        dialog.range.reset();
    else if (!dialog.range)
        dialog.range = folionix::forms::RangeCheck{0.0, 100.0};
}

std::uint8_t calculation_kind(const folionix::forms::Calculation& calculation) {
    return static_cast<std::uint8_t>(calculation.index());
}

void set_calculation_kind(FieldPropsState& dialog, std::uint8_t kind) {
    // Choosing the current kind again must not replace the calculation, or the fields or
    // expression already entered would be lost. A real switch does start empty.
    if (calculation_kind(dialog.calculation) == kind)
        return;
    if (kind == 1)
        dialog.calculation = folionix::forms::SimpleCalculation{};
    else if (kind == 2)
        dialog.calculation = folionix::forms::ExpressionCalculation{};
    else
        dialog.calculation = folionix::forms::NoCalculation{};
}

// What the text means depends on the kind: a script, an address, a list of names or a page. The
// draft is only read, so a refusal leaves it for the user to correct.
std::expected<folionix::forms::FieldAction, std::string> parse_action(const ActionDraft& draft) {
    switch (draft.kind) {
        case 0:
            // The script is passed on exactly as typed, without trimming and also when empty.
            return folionix::forms::FieldAction{folionix::forms::JavaScriptFieldAction{draft.text}};
        case 1: {
            auto address = checked_address(draft.text);
            if (!address)
                return std::unexpected(std::move(address.error()));
            return folionix::forms::FieldAction{
                folionix::forms::UriFieldAction{std::move(*address)}};
        }
        case 2:
            // A blank text is not refused here, unlike for kinds 5 and 6.
            return folionix::forms::FieldAction{
                folionix::forms::ResetFormFieldAction{split_trimmed(draft.text, ",")}};
        case 3: {
            std::string item = trimmed(draft.text);
            return folionix::forms::FieldAction{
                folionix::forms::NamedFieldAction{item.empty() ? "Print" : item}};
        }
        case 4: {
            const std::optional<std::uint64_t> page = page_number(draft.text);
            if (!page)
                return std::unexpected("Enter a page number");
            // The user counts pages from 1 and the action from 0, so "3" is stored as 2. The
            // document's page count is not consulted.
            return folionix::forms::FieldAction{folionix::forms::GoToPageFieldAction{*page - 1}};
        }
        case 5:
        case 6: {
            // Only a blank text is refused: "," names no field and is kept as typed.
            if (trimmed(draft.text).empty())
                return std::unexpected("Enter the field names");
            std::vector<std::string> names = split_trimmed(draft.text, ",");
            // Both kinds read the names alike; the flag, true for kind 6, tells them apart.
            return folionix::forms::FieldAction{
                folionix::forms::ShowHideFieldAction{std::move(names), draft.kind == 6}};
        }
        case 7: {
            auto address = checked_address(draft.text);
            if (!address)
                return std::unexpected(std::move(address.error()));
            return folionix::forms::FieldAction{
                folionix::forms::SubmitFormFieldAction{std::move(*address)}};
        }
        default:
            // A kind the dialog does not offer never becomes an action.
            return std::unexpected("Enter the field names");
    }
}

void add_action(std::vector<folionix::forms::FieldActionEntry>& actions,
                folionix::forms::FieldActionEntry entry) {
    // The old entry is erased before the new one is moved in, because the test still reads the new
    // entry's trigger.
    std::erase_if(actions, [&](const folionix::forms::FieldActionEntry& e) {
        return e.trigger == entry.trigger;
    });
    actions.push_back(std::move(entry));
    std::ranges::stable_sort(actions, {}, [](const folionix::forms::FieldActionEntry& e) {
        return static_cast<std::uint8_t>(e.trigger);
    });
}

void add_draft_action(FieldPropsState& dialog) {
    auto action = parse_action(dialog.action_draft);
    if (!action) {
        // The refused kind and text are stored next to the message so that action_error_text can
        // tell whether the draft is still the same one.
        dialog.action_error = ActionError{dialog.action_draft.kind, dialog.action_draft.text,
                                          std::move(action.error())};
        return;
    }
    const auto trigger = static_cast<folionix::forms::ActionTrigger>(
        std::min<std::uint8_t>(dialog.action_draft.trigger, 5));
    add_action(dialog.actions, {trigger, std::move(*action)});
    // Reached only after the action was added; a refused text stays in the box. The draft's kind
    // and trigger are kept for the next action.
    dialog.action_draft.text.clear();
    dialog.action_error.reset();
}

// The error is compared rather than cleared, so editing the text hides the message and typing the
// refused text again brings it back. The returned view refers to the message held in the dialog
// and must not be used once action_error changes.
std::optional<std::string_view> action_error_text(const FieldPropsState& dialog) {
    const std::optional<ActionError>& error = dialog.action_error;
    if (!error || error->kind != dialog.action_draft.kind || error->text != dialog.action_draft.text)
        return std::nullopt;
    return dialog.action_error->message;
}

std::string_view trigger_label(folionix::forms::ActionTrigger trigger) {
    return kTriggerLabels[std::min<std::size_t>(static_cast<std::size_t>(trigger), 5)];
}

// With "a.b.old" and "new" the result is "a.b.new"; a name without a period is replaced whole.
std::string renamed_full_name(std::string_view full_name, std::string_view new_name) {
    const std::size_t dot = full_name.rfind('.');
    std::string renamed(dot == std::string_view::npos ? std::string_view()
                                                      : full_name.substr(0, dot + 1));
    renamed += new_name;
    return renamed;
}

void clamp_duplicate(DuplicateFieldRequest& request, std::uint64_t page_count) {
    // A count of 0 is treated as one page, since std::clamp needs a lower bound that is not above
    // the upper one.
    const std::uint64_t n = std::max<std::uint64_t>(page_count, 1);
    request.from = std::clamp<std::uint64_t>(request.from, 1, n);
    request.to = std::clamp<std::uint64_t>(request.to, 1, n);
    // Raised last, after both ends are within the document: in ten pages, 8 to 3 becomes 8 to 8.
    request.to = std::max(request.to, request.from);
}

// Applies its own limits, so the request need not have gone through clamp_duplicate. In ten pages,
// 3 to 5 gives 2, 3 and 4, and a start after the end gives no pages.
engine::PageList duplicate_pages(const DuplicateFieldRequest& request, std::uint64_t page_count) {
    const std::uint64_t n = std::max<std::uint64_t>(page_count, 1);
    engine::PageList pages;
    // An end of 0 has to leave here, because subtracting one from it below would wrap to a huge
    // page number.
    if (!request.all_pages && request.to == 0)
        return pages;
    const std::uint64_t first =
        request.all_pages ? 0 : std::max<std::uint64_t>(request.from, 1) - 1;
    const std::uint64_t last = request.all_pages ? n - 1 : std::min(request.to, n) - 1;
    for (std::uint64_t page = first; page <= last && page < n; ++page)
        pages.push_back(page);
    return pages;
}

// The range is resolved to a plain page list here, so page_count has to be that of the document
// the edit is meant for.
engine::EditOp duplicate_edit(const DuplicateFieldRequest& request, std::uint64_t page_count) {
    return engine::EditOp{
        engine::EditOp::DuplicateField{request.name, duplicate_pages(request, page_count)}};
}

void tick_calculation_field(std::vector<std::string>& fields, const std::string& name, bool ticked) {
    if (ticked) {
        fields.push_back(name);
    } else {
        std::erase(fields, name);
    }
}

}  // namespace folionix::ui::field_props
