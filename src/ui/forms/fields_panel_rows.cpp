/*
 * Turns a document's form fields into display entries, groups those entries by page in tab order,
 * and applies row clicks to the shared selection. Entries and fields are separate lists joined by
 * full name, so an entry without a matching field still gets a row, just one without a widget. The
 * groups point into the entry list, which therefore has to outlive them unchanged. Clicks reach
 * the selection through click_row, which leaves single clicks and extended ones to select_field.
 */
#include "ui/forms/fields_panel_rows.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>
#include <unordered_map>

#include "base/utf8.hpp"

namespace folionix::ui::forms {

namespace {

// The largest value sorts after every real tab position, so fields without one end up last on
// their page.
constexpr std::uint64_t no_position = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t summary_chars = 18;

// The smallest tab position over all the field's widgets, those on other pages included. A null
// field and a field whose widgets have no position both give no_position.
std::uint64_t first_tab_position(const folionix::forms::Field* field) {
    std::uint64_t first = no_position;
    if (field == nullptr) return first;
    for (const folionix::forms::Widget& w : field->widgets)
        first = std::min(first, w.tab_order.value_or(no_position));
    return first;
}

// Picks the first widget on the given page, which need not be the field's first widget. An empty
// page matches a widget that is itself on no page.
std::optional<SelectedWidget> widget_of(const folionix::forms::Field* field,
                                        std::optional<std::uint64_t> page) {
    if (field == nullptr) return std::nullopt;
    for (std::size_t i = 0; i < field->widgets.size(); ++i)
        if (field->widgets[i].page == page) return SelectedWidget{field->name, i};
    return std::nullopt;
}

render::inspect::FieldKind entry_kind(folionix::forms::FieldKind kind) {
    using F = folionix::forms::FieldKind;
    using K = render::inspect::FieldKind;
    switch (kind) {
        case F::Text: return K::Text;
        case F::CheckBox: return K::CheckBox;
        case F::Radio: return K::RadioButton;
        case F::PushButton: return K::PushButton;
        case F::Combo: return K::ComboBox;
        case F::List: return K::ListBox;
        case F::Signature: return K::Signature;
    }
    // Reached only by a value outside the enumerators listed above.
    return K::Other;
}

}  // namespace

std::vector<render::inspect::FieldInfo> field_entries(std::span<const folionix::forms::Field> fields) {
    std::vector<render::inspect::FieldInfo> entries;
    entries.reserve(fields.size());
    for (const folionix::forms::Field& field : fields) {
        render::inspect::FieldInfo entry;
        entry.name = field.name;
        entry.kind = entry_kind(field.kind);
        // A field without values leaves the entry's value unset rather than empty. Several values
        // are joined, so Red and Blue become "Red, Blue".
        if (!field.value.empty()) {
            std::string joined;
            for (const std::string& v : field.value) joined += (joined.empty() ? "" : ", ") + v;
            entry.value = std::move(joined);
        }
        entry.alternate_name = field.tooltip;
        // Only the first widget places the entry. A field without widgets keeps no page and later
        // falls into the unplaced group.
        if (!field.widgets.empty()) {
            const folionix::forms::Widget& first = field.widgets.front();
            entry.page = first.page;
            const auto& r = first.rect;
            // One side with an extent is enough: 10, 20, 10, 35 is kept as a box, while 10, 20,
            // 10, 20 leaves the rectangle unset.
            if (first.page && (r[2] > r[0] || r[3] > r[1]))
                entry.rect = render::inspect::Box{static_cast<float>(r[0]), static_cast<float>(r[1]),
                                                  static_cast<float>(r[2]), static_cast<float>(r[3])};
        }
        entry.has_actions = !field.custom_scripts.empty() || field.format_script || field.keystroke_script ||
                            field.validate_script || field.calculate_script;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<FieldsPanelGroup> fields_panel_groups(std::span<const render::inspect::FieldInfo> entries,
                                                  std::span<const folionix::forms::Field> fields) {
    // The keys are views of the fields' own names, so the map is valid only while the caller's
    // list stays unchanged.
    std::unordered_map<std::string_view, const folionix::forms::Field*> by_name;
    for (const folionix::forms::Field& field : fields) by_name.try_emplace(field.name, &field);
    const auto field_named = [&](const std::string& name) -> const folionix::forms::Field* {
        const auto found = by_name.find(name);
        return found == by_name.end() ? nullptr : found->second;
    };

    struct Keyed {
        bool placed;
        std::uint64_t page;
        std::uint64_t position;
        std::size_t index;
    };
    std::vector<Keyed> order;
    order.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const render::inspect::FieldInfo& entry = entries[i];
        // An unplaced entry gets page 0 here, and the placed flag, compared first, keeps it apart
        // from entries really on page 0.
        order.push_back({entry.page.has_value(), entry.page.value_or(0),
                         first_tab_position(field_named(entry.name)), i});
    }
    // False sorts before true, which puts unplaced entries first. The index as last key settles
    // every tie, so the result is the report order even though std::sort is not stable.
    std::sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.placed, a.page, a.position, a.index) <
               std::tie(b.placed, b.page, b.position, b.index);
    });

    std::vector<FieldsPanelGroup> groups;
    for (const Keyed& key : order) {
        const render::inspect::FieldInfo& entry = entries[key.index];
        // Entries of one page are adjacent after the sort, so comparing with the last group alone
        // is enough to give each page a single group.
        if (groups.empty() || groups.back().page != entry.page) groups.push_back({entry.page, {}});
        groups.back().rows.push_back({&entry, widget_of(field_named(entry.name), entry.page)});
    }
    return groups;
}

GroupHeader group_header(const FieldsPanelGroup& group, std::span<const render::inspect::PageEntry> pages) {
    // A page number beyond the report's list is labelled like no page at all: with 3 pages, index
    // 3 gives "Unplaced".
    if (!group.page || *group.page >= pages.size()) return {"Unplaced", {}};
    return {"Page {label}", pages[*group.page].label};
}

// Counts decoded characters, not bytes, so the cut falls between characters. With 19 ASCII letters
// the cut is noted at byte 17, the 19th letter pushes the count past 18, and the first 17 letters
// come back with the ellipsis. With exactly 18 the loop ends and the value is returned whole.
std::string value_summary(std::string_view value) {
    std::size_t chars = 0;
    std::size_t cut = value.size();
    for (std::size_t at = 0; at < value.size(); at += base::next_utf8(value, at).length) {
        if (chars == summary_chars - 1) cut = at;
        if (++chars > summary_chars) return std::string(value.substr(0, cut)) + "…";
    }
    return std::string(value);
}

// Several selected widgets may belong to one field, so names are compared before being added, and
// selection order is kept.
std::vector<std::string> distinct_names(const FieldSelection& selection) {
    std::vector<std::string> names;
    const auto add = [&](const SelectedWidget& w) {
        if (std::find(names.begin(), names.end(), w.field) == names.end()) names.push_back(w.field);
    };
    if (selection.primary) add(*selection.primary);
    for (const SelectedWidget& w : selection.others) add(w);
    return names;
}

bool is_selected(const FieldSelection& selection, const SelectedWidget& widget) {
    // An empty primary compares unequal to any widget, so no separate check is needed.
    return selection.primary == widget ||
           std::find(selection.others.begin(), selection.others.end(), widget) != selection.others.end();
}

}  // namespace folionix::ui::forms

namespace folionix::ui::prepare {

void select_field(forms::FieldSelection& selection, const forms::SelectedWidget& widget,
                  bool extend) {
    // A modifier click with no primary widget starts the selection afresh, as a plain one does.
    if (!extend || !selection.primary) {
        // Replaces the whole struct, so a pending band list and the release flag are reset along
        // with the old selection.
        selection = forms::FieldSelection{widget, {}};
        return;
    }
    // Taking out the primary promotes the oldest of the others: with A primary and B, C behind it,
    // clicking A leaves B primary and C behind. The primary stays empty only when nothing else was
    // selected.
    if (selection.primary == widget) {
        selection.primary.reset();
        if (!selection.others.empty()) {
            selection.primary = selection.others.front();
            selection.others.erase(selection.others.begin());
        }
        return;
    }
    if (const auto found = std::find(selection.others.begin(), selection.others.end(), widget);
        found != selection.others.end()) {
        selection.others.erase(found);
        return;
    }
    selection.others.push_back(widget);
}

}  // namespace folionix::ui::prepare

namespace folionix::ui::forms {

std::optional<SelectedWidget> click_row(FieldSelection& selection, const FieldsPanelRow& row,
                                        bool edit_mode, int clicks, bool extend) {
    if (!edit_mode || !row.widget) return std::nullopt;
    if (clicks == 2 && !extend) {
        // A widget that is already selected leaves the selection as it is, so a double click
        // inside a multiple selection does not reduce it to one widget.
        if (!is_selected(selection, *row.widget)) selection = FieldSelection{*row.widget, {}};
        return row.widget;
    }
    prepare::select_field(selection, *row.widget, extend);
    return std::nullopt;
}

// These strings differ from the enumerator names in places: RadioButton gives "Radio", ComboBox
// "Combo" and ListBox "List".
std::string_view kind_name(render::inspect::FieldKind kind) {
    using K = render::inspect::FieldKind;
    switch (kind) {
        case K::Text: return "Text";
        case K::CheckBox: return "CheckBox";
        case K::RadioButton: return "Radio";
        case K::PushButton: return "PushButton";
        case K::ComboBox: return "Combo";
        case K::ListBox: return "List";
        case K::Signature: return "Signature";
        case K::Other: return "Unknown";
    }
    return "Unknown";
}

std::string_view kind_icon(render::inspect::FieldKind kind) {
    using K = render::inspect::FieldKind;
    switch (kind) {
        case K::Text: return "text-cursor-input";
        case K::CheckBox: return "check-circle-2";
        case K::RadioButton: return "circle";
        case K::ComboBox: return "chevron-down";
        case K::ListBox: return "list";
        case K::Signature: return "signature";
        // Push buttons share the plain square with unknown kinds.
        case K::PushButton:
        case K::Other: return "square";
    }
    return "square";
}

}  // namespace folionix::ui::forms
