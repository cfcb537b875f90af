#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/edit_op.hpp"

// Remove hidden information: the kinds it lists, the rows of the open dialog, which kinds
// "Remove" takes and what the status line says afterwards.
namespace folionix::ui::dialogs {

enum class HiddenInfoKind : std::uint8_t {
    Metadata, FileAttachments, Comments, FormFields, HiddenText, HiddenLayers, Bookmarks,
    LinksActionsScripts, PrivateData,
};
inline constexpr std::size_t hidden_info_kind_count = 9;

// The label of a kind's row, English.
std::string_view hidden_info_label(HiddenInfoKind kind);

struct HiddenItem {
    std::uint64_t count = 0;
    HiddenInfoKind kind = HiddenInfoKind::Metadata;
    bool checked = false;
};

// One row per kind in kind order, checked exactly where something was found.
std::vector<HiddenItem> hidden_items(std::span<const std::uint64_t, hidden_info_kind_count> counts);

// "Remove" is enabled while a checked row has something to remove.
bool can_remove_hidden(std::span<const HiddenItem> items);

// The edit of "Remove": the checked kinds with a count, in row order; none when there are none.
std::optional<engine::EditOp> remove_hidden_edit(std::span<const HiddenItem> items);
// The number of items the checked rows hold.
std::uint64_t checked_hidden_total(std::span<const HiddenItem> items);

// The count label of a row: the number without grouping, or "None found".
std::string hidden_info_count_text(std::uint64_t count);
std::string removed_hidden_status(std::uint64_t removed);

// After redactions were applied, the rows are checked exactly where the redacted text is still
// found, so that one "Remove" takes it from there and nothing else goes unasked.
void check_only(std::vector<HiddenItem>& items, std::span<const HiddenInfoKind> places);
// "The redacted text is still in: Metadata, Bookmarks." with the rows' labels; empty for none.
std::string redacted_text_remains_text(std::span<const HiddenInfoKind> places);

}  // namespace folionix::ui::dialogs
