#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/command_entry.hpp"
#include "engine/commands/edit_op.hpp"

// The rules of running a command that need no window: why a command is refused, which pages a
// page command acts on, what stays selected after an edit and how tabs are cycled.
namespace folionix::ui::commands {

// What the executor needs to know to explain a refusal.
struct RefusalContext {
    bool has_tab = false;
    // The document's file name when it was opened without full rights: security changes are
    // then refused as read-only rather than as unprotected.
    std::optional<std::string> read_only_name;
    // The document's permissions allow changing it. When they don't, that is the reason a
    // command on its fields, comments, marks or redactions is refused, whatever it holds.
    bool may_modify = true;
};

// A refusal message: an English template with at most one placeholder. A value marked for
// translation is itself an English word ("watermark") to look up before filling.
struct Refusal {
    std::string_view message;
    std::string_view placeholder;  // empty: none
    std::string value;
    bool translate_value = false;

    bool operator==(const Refusal&) const = default;
};

// Why text or images may not be copied out of the document, in the interface's language.
std::string copy_refused_reason();

Refusal refusal_for(const engine::CommandCondition& condition, const RefusalContext& context);

// The pages a page command acts on: the selection in ascending order, else the current page.
std::vector<std::uint64_t> target_pages(const std::set<std::uint64_t>& selection,
                                        std::uint64_t current_page);

// How an edit leaves the tab's page selection and selected comment.
struct SelectionAfterEdit {
    enum class Pages : std::uint8_t { Unchanged, Clear, Select };
    Pages pages = Pages::Unchanged;
    std::vector<std::uint64_t> selected;  // for Select, ascending
    bool clear_comment = false;

    bool operator==(const SelectionAfterEdit&) const = default;
};

// `page_count` is the document's page count after the edit.
SelectionAfterEdit selection_after_edit(const engine::EditOp& op, std::uint64_t page_count);


// A failed move of page objects is explained in the user's terms instead of the session's.
bool is_object_move(const engine::EditOp& op);
std::string_view move_failure_sentence(std::string_view session_error);

// The position `view.next_tab`/`view.previous_tab` go to. Positions are the tabs, then the
// combine workspace when it is open (position `tab_count`). `current` is the shown position,
// none on the Home screen. None when there is nowhere to go.
std::optional<std::size_t> cycle_position(std::optional<std::size_t> current,
                                          std::size_t tab_count, bool combine_open,
                                          bool forward);

// "1 page" or "{n} pages" for the page clipboard's status texts.
struct CountedText {
    std::string_view text;
    std::uint64_t n = 0;
};
CountedText counted_pages(std::uint64_t n);

}  // namespace folionix::ui::commands
