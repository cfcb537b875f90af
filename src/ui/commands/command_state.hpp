#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "engine/commands/edit_op.hpp"
#include "ui/commands/clipboard_content.hpp"

// What the command layer keeps between frames beside the rest of the window's state.
namespace folionix::ui::commands {

// Pages copied or cut, with the source document's bytes as they stood then, so that a paste
// still works after the pages were deleted or the source tab closed.
struct PageClipboard {
    std::string source_name;
    std::vector<std::uint64_t> pages;  // 0-based, ascending
    cos::SharedBuffer bytes;
    std::uint64_t source_document = 0;
};

// A close that waits for the unsaved-changes prompt.
struct PendingClose {
    // CloseTab closes one tab, Quit the window, CloseAll every tab (the window stays).
    enum class Mode : std::uint8_t { CloseTab, Quit, CloseAll };
    Mode mode = Mode::CloseTab;
    std::uint64_t document = 0;  // the document asked about

    bool operator==(const PendingClose&) const = default;
};

// A change the document's certification forbids, held until the user says whether to make it.
struct HeldCertifiedEdit {
    std::uint64_t document = 0;
    engine::EditOp op;
    std::uint8_t level = 1;  // the certification's DocMDP level
};

struct CommandState {
    std::optional<PageClipboard> page_clipboard;  // none until the first copy or cut
    std::optional<PendingClose> pending_close;
    // "Keep tool selected": off, a tool is one-shot and goes back to Select after an edit.
    bool keep_tool_selected = false;
    // The page view sets this when a tool has just made something.
    bool tool_used = false;
    // Where Create PDF from clipboard reads; unset readers use the desktop's clipboard.
    ClipboardReaders clipboard;
    std::optional<HeldCertifiedEdit> held_certified_edit;
    // Documents whose user chose to break their certification, each with the state that change
    // made: while the document's state is that one or follows from it they are not asked
    // again; undone back to the certified state, they are. `kChangeUnderWay` while the chosen
    // change is being made.
    static constexpr std::uint64_t kChangeUnderWay = ~std::uint64_t{0};
    std::map<std::uint64_t, std::uint64_t> certification_broken;
};

}  // namespace folionix::ui::commands
