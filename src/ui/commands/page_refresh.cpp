/*
 * Decides how much to draw again after an edit. The kind of operation alone gives the reach; when
 * that is Fields, comparing the field lists from before and after the edit gives the pages. A
 * separate comparison looks at values only and lists the widgets they affect. Fields are matched
 * by name through temporary indexes that point into the caller's lists, so nothing is kept between
 * calls.
 */
#include "ui/commands/page_refresh.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace folionix::ui::commands {

namespace {

using engine::EditOp;

PageRefresh one_page(std::uint64_t page) { return {RefreshReach::OnePage, page}; }

// Null means the other list has no field of this name, which callers read as added.
const folionix::forms::Field* first_named(
    const std::unordered_map<std::string_view, const folionix::forms::Field*>& index,
    const std::string& name) {
    const auto found = index.find(name);
    return found == index.end() ? nullptr : found->second;
}

// Keys and pointers refer to the fields inside the list, so it must outlive the index and stay
// unmodified meanwhile. emplace leaves an existing key alone, which is what makes the first field
// of a duplicated name win.
std::unordered_map<std::string_view, const folionix::forms::Field*> by_name(
    const folionix::forms::FieldList& list) {
    std::unordered_map<std::string_view, const folionix::forms::Field*> index;
    for (const folionix::forms::Field& field : list.fields) index.emplace(field.name, &field);
    return index;
}

// A widget without a page is skipped, as there is nothing to draw for it; the set folds several
// widgets on one page into one entry.
void add_widget_pages(const folionix::forms::Field& field, std::set<std::uint64_t>& pages) {
    for (const folionix::forms::Widget& widget : field.widgets) {
        if (widget.page) pages.insert(*widget.page);
    }
}

void add_changed_widgets(const folionix::forms::Field& field, FormRefresh& out) {
    for (const folionix::forms::Widget& widget : field.widgets) {
        if (widget.page) out.changed_widgets.emplace(field.name, *widget.page);
    }
}

}  // namespace

// The branch is picked at compile time for each operation type. A type named in no list falls to
// the last branch and redraws the whole document, so a newly added kind costs drawing time until
// it is listed here.
PageRefresh page_refresh_after_edit(const EditOp& op) {
    return std::visit(
        [](const auto& o) -> PageRefresh {
            using T = std::decay_t<decltype(o)>;
            // Comments, found by the page they lie on. The separate stamp, measurements, the
            // eraser, the replace-text pair, checkmarks and locks are not among them.
            if constexpr (std::is_same_v<T, EditOp::AddComment>) {
                return one_page(o.comment.page);
            } else if constexpr (std::is_same_v<T, EditOp::DeleteComment> ||
                                 std::is_same_v<T, EditOp::EditCommentText> ||
                                 std::is_same_v<T, EditOp::ReplyToComment> ||
                                 std::is_same_v<T, EditOp::SetReviewStatus> ||
                                 std::is_same_v<T, EditOp::MoveComment> ||
                                 std::is_same_v<T, EditOp::ResizeComment> ||
                                 std::is_same_v<T, EditOp::RestyleComment> ||
                                 std::is_same_v<T, EditOp::SetFillColour> ||
                                 std::is_same_v<T, EditOp::SetFontSize> ||
                                 std::is_same_v<T, EditOp::SetNoteProperties>) {
                return one_page(o.comment.page);
            } else if constexpr (std::is_same_v<T, EditOp::ReplaceParagraphText> ||
                                 std::is_same_v<T, EditOp::EditParagraph> ||
                                 std::is_same_v<T, EditOp::EditImage> ||
                                 std::is_same_v<T, EditOp::MoveObjects> ||
                                 std::is_same_v<T, EditOp::AddTextBox> ||
                                 std::is_same_v<T, EditOp::AddPicture> ||
                                 std::is_same_v<T, EditOp::EditAddedItem> ||
                                 std::is_same_v<T, EditOp::DeleteAddedItem> ||
                                 std::is_same_v<T, EditOp::ReplaceImage>) {
                return one_page(o.page);
            } else if constexpr (std::is_same_v<T, EditOp::FillField> ||
                                 std::is_same_v<T, EditOp::ClearForm> ||
                                 std::is_same_v<T, EditOp::AddField> ||
                                 std::is_same_v<T, EditOp::ChangeFieldProperties> ||
                                 std::is_same_v<T, EditOp::SetFieldImage> ||
                                 std::is_same_v<T, EditOp::DuplicateField> ||
                                 std::is_same_v<T, EditOp::DeleteFields> ||
                                 std::is_same_v<T, EditOp::EditFieldScript> ||
                                 std::is_same_v<T, EditOp::RunJavaScript>) {
                // The page stays 0 and means nothing here; the pages come from form_refresh, which
                // needs the field lists from both sides of the edit.
                return {RefreshReach::Fields};
            } else {
                return {RefreshReach::Whole};
            }
        },
        op.data);
}

// Works in two passes: the new list finds added and changed fields, then the old list finds those
// that are gone.
FormRefresh form_refresh(const folionix::forms::FieldList& before,
                         const folionix::forms::FieldList& after) {
    FormRefresh out;
    const auto old_index = by_name(before);
    const auto new_index = by_name(after);
    for (const folionix::forms::Field& field : after.fields) {
        const folionix::forms::Field* old = first_named(old_index, field.name);
        // An added field has no earlier choices to compare, so its widgets are reported as changed
        // along with its pages.
        if (old == nullptr) {
            add_widget_pages(field, out.pages);
            add_changed_widgets(field, out);
            continue;
        }
        // The whole field record is compared, so a difference in any compared member redraws its
        // pages, not just a new value.
        if (*old == field) continue;
        // Both versions count: a widget moved from page 2 to page 5 must be erased on 2 and drawn
        // on 5.
        add_widget_pages(field, out.pages);
        add_widget_pages(*old, out.pages);
        // A changed choice list is what a widget's open list must show anew.
        const auto texts_of = [](const folionix::forms::Field& f) {
            std::vector<std::string_view> texts;
            for (const auto& option : f.options) texts.push_back(option.shown());
            return texts;
        };
        // Order matters too: "A, B" becoming "B, A" is a change. A field with only a new value
        // adds its pages above but no widget here.
        if (texts_of(*old) != texts_of(field)) add_changed_widgets(field, out);
    }
    // A removed field appears only in the old list. Its pages are redrawn to clear it, and no
    // widget is reported since none is left to update.
    for (const folionix::forms::Field& field : before.fields) {
        if (!new_index.contains(field.name)) add_widget_pages(field, out.pages);
    }
    return out;
}

std::set<std::pair<std::string, std::uint64_t>> value_changed_widgets(
    const folionix::forms::FieldList& before, const folionix::forms::FieldList& after) {
    // Serves only as the target add_changed_widgets writes to; its pages stay empty and are
    // dropped on return.
    FormRefresh out;
    const auto old_index = by_name(before);
    for (const folionix::forms::Field& field : after.fields) {
        const folionix::forms::Field* old = first_named(old_index, field.name);
        if (old != nullptr && old->value != field.value) add_changed_widgets(field, out);
    }
    return out.changed_widgets;
}

}  // namespace folionix::ui::commands
