#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/field.hpp"
#include "render/structure_entries.hpp"
#include "ui/forms/field_selection.hpp"

// What the Fields panel lists, rebuilt every frame from the document's structure report and its
// field list: the fields by page in tab order, and what a click on a row does to the form-editing
// selection.
namespace folionix::ui::forms {

struct FieldsPanelRow {
    const render::inspect::FieldInfo* entry = nullptr;
    // The widget the row stands for; none when no field of the list matches the entry, and then
    // the row is shown but never selected.
    std::optional<SelectedWidget> widget;
};

struct FieldsPanelGroup {
    std::optional<std::uint64_t> page;  // none: the fields on no page
    std::vector<FieldsPanelRow> rows;
};

// One entry per field of the list, placed where its first widget is.
std::vector<render::inspect::FieldInfo> field_entries(std::span<const folionix::forms::Field> fields);

// The rows in panel order: unplaced fields first, then page by page, within a page by the first
// tab position of each field's widgets (unmatched entries last), ties in report order. When two
// fields share a full name the first one answers for the name.
std::vector<FieldsPanelGroup> fields_panel_groups(std::span<const render::inspect::FieldInfo> entries,
                                                  std::span<const folionix::forms::Field> fields);

// "Page {label}" for a page of the report's page list, "Unplaced" otherwise (English; the panel
// translates).
struct GroupHeader {
    std::string_view english;
    std::string label;  // the page label filled into {label}
};
GroupHeader group_header(const FieldsPanelGroup& group, std::span<const render::inspect::PageEntry> pages);

// A value of up to 18 characters whole, a longer one as its first 17 and "…".
std::string value_summary(std::string_view value);

// The names of the selected fields, the primary's first, each once.
std::vector<std::string> distinct_names(const FieldSelection& selection);

bool is_selected(const FieldSelection& selection, const SelectedWidget& widget);

// A click on a row (`clicks` 2 for the second click of a double click). In edit mode it changes
// the selection; a plain double click returns the widget whose properties should open.
std::optional<SelectedWidget> click_row(FieldSelection& selection, const FieldsPanelRow& row,
                                        bool edit_mode, int clicks, bool extend);

// The kind as the panel names it (English) and the icon of its row.
std::string_view kind_name(render::inspect::FieldKind kind);
std::string_view kind_icon(render::inspect::FieldKind kind);

}  // namespace folionix::ui::forms

namespace folionix::ui::prepare {

// A plain click makes the widget the only one selected; with `extend` (Shift or Ctrl held) it is
// added, or taken out when it was selected (the next one becomes the primary). The page view and
// the form-fields panel both select through it.
void select_field(forms::FieldSelection& selection, const forms::SelectedWidget& widget,
                  bool extend);

}  // namespace folionix::ui::prepare
