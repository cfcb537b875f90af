#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "engine/commands/edit_op.hpp"
#include "forms/field.hpp"

// Which pages of a tab are drawn again after an edit. Drawing one page of a large document
// again costs a fraction of drawing every page on screen, their tiles and thumbnails included,
// so an edit that can only change one page, or only the form fields it names, says so.
namespace folionix::ui::commands {

enum class RefreshReach : std::uint8_t {
    OnePage,  // only `page` is drawn again
    Fields,   // the pages of the fields that changed (form_refresh)
    Whole,    // every page, with the page list taken anew
};

struct PageRefresh {
    RefreshReach reach = RefreshReach::Whole;
    std::uint64_t page = 0;  // OnePage only
    bool operator==(const PageRefresh&) const = default;
};

// The reach of an operation by its kind: comments and the content edits of one page reach that
// page; the form kinds reach their fields (when the caller's conditions for it hold); everything
// else, a batch included, reaches the whole document.
PageRefresh page_refresh_after_edit(const engine::EditOp& op);

// The pages a form edit changed and the (field name, page) pairs whose widgets show changed
// choices, from the field lists before and after it. Fields are matched by full name, the first
// of a name counting.
struct FormRefresh {
    std::set<std::uint64_t> pages;
    std::set<std::pair<std::string, std::uint64_t>> changed_widgets;
    bool operator==(const FormRefresh&) const = default;
};
FormRefresh form_refresh(const folionix::forms::FieldList& before,
                         const folionix::forms::FieldList& after);

// The (field name, page) pairs of the widgets whose field has another value after the edit
// than before. A new field is left out: its first image is drawn with the value it has.
std::set<std::pair<std::string, std::uint64_t>> value_changed_widgets(
    const folionix::forms::FieldList& before, const folionix::forms::FieldList& after);

}  // namespace folionix::ui::commands
