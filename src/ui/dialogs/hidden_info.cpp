/*
 * Carries the counts of hidden information found in a document through the rows of the dialog to
 * the edit that removes it. hidden_items makes the rows, the user or check_only sets their ticks,
 * and can_remove_hidden and remove_hidden_edit read them. The remaining functions word the labels
 * and messages, translating everything except hidden_info_label, whose English text the caller has
 * to translate.
 */
#include "ui/dialogs/hidden_info.hpp"

#include <algorithm>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::dialogs {

std::string_view hidden_info_label(HiddenInfoKind kind) {
    switch (kind) {
    case HiddenInfoKind::Metadata: return "Metadata";
    case HiddenInfoKind::FileAttachments: return "File attachments";
    case HiddenInfoKind::Comments: return "Comments and markups";
    case HiddenInfoKind::FormFields: return "Form fields";
    case HiddenInfoKind::HiddenText: return "Hidden text";
    case HiddenInfoKind::HiddenLayers: return "Hidden layers";
    case HiddenInfoKind::Bookmarks: return "Bookmarks";
    case HiddenInfoKind::LinksActionsScripts: return "Links, actions and JavaScripts";
    case HiddenInfoKind::PrivateData: return "Private data of other applications";
    }
    // Reached only by a value outside the enumeration, since every kind returns above.
    return {};
}

std::vector<HiddenItem> hidden_items(std::span<const std::uint64_t, hidden_info_kind_count> counts) {
    std::vector<HiddenItem> items;
    // The index becomes the kind, so the counts must come in the order of the enumeration:
    // counts[6] is the row for Bookmarks.
    for (std::size_t i = 0; i < counts.size(); ++i)
        items.push_back({counts[i], static_cast<HiddenInfoKind>(i), counts[i] != 0});
    return items;
}

bool can_remove_hidden(std::span<const HiddenItem> items) {
    // The same test as in remove_hidden_edit, so "Remove" is enabled exactly when an edit would
    // result. Change both together.
    for (const HiddenItem& item : items) {
        if (item.checked && item.count > 0)
            return true;
    }
    return false;
}

std::optional<engine::EditOp> remove_hidden_edit(std::span<const HiddenItem> items) {
    engine::EditOp::RemoveHiddenInformation op;
    for (const HiddenItem& item : items) {
        // The edit carries the kind as its plain number, so Bookmarks travels as 6 and reordering
        // the enumeration would change what is asked for.
        if (item.checked && item.count > 0)
            op.options.push_back(static_cast<std::uint8_t>(item.kind));
    }
    if (op.options.empty())
        return std::nullopt;
    return engine::EditOp{std::move(op)};
}

std::uint64_t checked_hidden_total(std::span<const HiddenItem> items) {
    std::uint64_t total = 0;
    for (const HiddenItem& item : items) {
        // A ticked row with a count of 0 adds nothing, so the total covers the same rows as the
        // edit.
        if (item.checked)
            total += item.count;
    }
    return total;
}

std::string hidden_info_count_text(std::uint64_t count) {
    if (count == 0)
        return std::string(i18n::tr("None found"));
    return std::to_string(count);
}

std::string removed_hidden_status(std::uint64_t removed) {
    if (removed == 1)
        return std::string(i18n::tr("Removed 1 hidden item. Save to remove them from the file."));
    return i18n::fill_placeholders(
        i18n::tr("Removed {n} hidden items. Save to remove them from the file."),
        {{"n", std::to_string(removed)}});
}

void check_only(std::vector<HiddenItem>& items, std::span<const HiddenInfoKind> places) {
    // Overwrites every tick, including those hidden_items set. A listed place whose count is 0
    // stays unticked.
    for (HiddenItem& item : items)
        item.checked = item.count > 0 && std::ranges::find(places, item.kind) != places.end();
}

std::string redacted_text_remains_text(std::span<const HiddenInfoKind> places) {
    if (places.empty())
        return {};
    std::string list;
    for (const HiddenInfoKind kind : places) {
        if (!list.empty())
            list += ", ";
        list += i18n::tr(hidden_info_label(kind));
    }
    return i18n::fill_placeholders(i18n::tr("The redacted text is still in: {places}."),
                                   {{"places", list}});
}

}  // namespace folionix::ui::dialogs
