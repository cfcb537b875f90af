#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cos/byte_buffer.hpp"
#include "ui/canvas/document_tab.hpp"

// Tabs that show an earlier state of a document: a saved revision or the bytes a signature
// covers. The same bytes are shown again in the tab that already holds them.
namespace folionix::ui::sign_ui {

// A tab as the reuse search sees it: its marker (none for an ordinary tab) and its bytes.
struct SnapshotCandidate {
    const ui::SnapshotSource* marker = nullptr;
    cos::ByteView bytes;
};

// The tab to show instead of opening `wanted` again: a snapshot of the same kind holding exactly
// these bytes, the one taken from `current_name` first, else the first one found.
std::optional<std::size_t> reusable_snapshot_tab(std::span<const SnapshotCandidate> tabs,
                                                 cos::ByteView wanted,
                                                 std::string_view current_name, bool revision);

// "contract.pdf" gives "contract (signed version).pdf"; every trailing ".pdf", then every
// trailing ".PDF", comes off first.
std::string signed_version_name(std::string_view document_name);

}  // namespace folionix::ui::sign_ui
