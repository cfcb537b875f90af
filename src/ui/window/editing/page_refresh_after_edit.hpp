#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/commands/edit_op.hpp"
#include "forms/field.hpp"

namespace folionix::ui {
struct AppCore;
}

// After an edit the tab's view draws again only the pages the edit can have changed: the one
// page of a comment or content edit, the pages of the form fields that changed; any other edit
// leaves it to the renderer of the new state, which draws every page again.
namespace folionix::ui::editing {

// What the view held before the commit, for comparing after it.
struct BeforeEdit {
    std::uint64_t revision = 0;
    std::uint64_t page_count = 0;
    bool xfa_laid_out = false;
    // How many notes the document held of what changes did on the side (the XFA kept or
    // removed, say): those after them are the edit's own.
    std::size_t conversion_notes = 0;
    // The form's fields of that state as the view read them; none when it had not read them.
    std::shared_ptr<const folionix::forms::FieldList> fields;
};

BeforeEdit view_before_edit(AppCore& app, std::uint64_t document_id, const engine::EditOp& op);

// Marks in the view's caches what the committed edit changed.
void refresh_pages_after_edit(AppCore& app, std::uint64_t document_id, const engine::EditOp& op,
                              const BeforeEdit& before);

}  // namespace folionix::ui::editing
