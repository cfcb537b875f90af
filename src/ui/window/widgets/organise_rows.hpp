#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/commands/edit_op.hpp"

// The first group of the organise panel's page operations: quick page buttons, then "Insert"
// (a menu), "Replace" and "Split". Nothing changes the document here: a click leaves a request
// that the panel hands on after it has been drawn.
namespace folionix::ui::page_ops {

struct PageRequest {
    static constexpr std::uint8_t none = 255;
    static constexpr std::uint8_t insert_from_files = 1;  // payload: the page to insert before
    static constexpr std::uint8_t replace_pages = 2;
    static constexpr std::uint8_t split = 5;
    static constexpr std::uint8_t queue_edit = 13;  // the edit waits in `edit`
    static constexpr std::uint8_t run_command = 15;  // the command waits in `command`

    std::uint8_t code = none;
    std::uint64_t payload = 0;
    std::optional<engine::EditOp> edit;
    std::string command;

    // A new request replaces the waiting one, and with it any edit it held.
    void set(std::uint8_t new_code, std::uint64_t new_payload = 0);
    void set_command(std::string id);
};

// Draws the group; greyed out and inert unless the document may be changed.
void page_operation_rows(bool enabled, std::uint64_t page_count, PageRequest& request);

}  // namespace folionix::ui::page_ops
