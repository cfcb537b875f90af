#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "engine/document/page_info.hpp"

// The organise panel's page operations: the page buttons, then "Insert" (a menu), "Replace" and
// "Split". Nothing changes the document here: a click leaves a request that the panel's host
// carries out after the panel has been drawn.
namespace folionix::ui::page_ops {

struct PageRequest {
    // The codes the host dispatches on; those below `queue_edit` are the tab's pending actions.
    static constexpr std::uint8_t none = 255;
    static constexpr std::uint8_t insert_from_file = 0;
    static constexpr std::uint8_t replace_pages = 2;
    static constexpr std::uint8_t extract_pages = 4;
    static constexpr std::uint8_t split = 5;
    static constexpr std::uint8_t queue_edit = 13;   // the edit waits in `edit`
    static constexpr std::uint8_t run_command = 15;  // the command waits in `command`

    std::uint8_t code = none;
    std::optional<engine::EditOp> edit;
    std::string command;

    // A new request replaces the waiting one, and with it any edit it held: when several
    // controls fire in one frame the last one drawn wins.
    void set(std::uint8_t new_code);
    void set_edit(engine::EditOp op);
    void set_command(std::string id);
};

// What the operations act on: the pages (ascending), the last of them as the target of an
// insertion, and the document's page count and geometry.
struct PageTargets {
    std::vector<std::uint64_t> pages;
    std::uint64_t target = 0;
    std::uint64_t page_count = 0;
    std::span<const engine::PageInfo> geometry;
};

// The rotate, delete and extract buttons. Delete is greyed while every page would go.
void page_buttons_row(const PageTargets& targets, PageRequest& request);
// The Insert menu's entries.
void insert_menu(const PageTargets& targets, PageRequest& request);
// The whole block; greyed out and inert unless the document may be organised.
void page_operation_rows(bool may_organise, const PageTargets& targets, PageRequest& request);

}  // namespace folionix::ui::page_ops
