/*
 * Decides which context menu a click gets and builds its rows as plain data, without drawing or
 * applying anything. choose_context_menu ranks the facts of a click into one kind; the row
 * builders turn facts and permissions into entries whose action strings say what a choice does.
 * Status and arrange submenus appear there as single rows, and their choices come from the fixed
 * tables. The edit builders return an EditOp for the caller to run. No state is kept between
 * calls, so the facts must be gathered afresh for each click.
 */
#include "ui/menus/context_menus.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "ui/shortcuts/shortcut_label.hpp"

namespace folionix::ui::menus {

namespace {

namespace a = context_action;

// The page menu's Copy shows the key that copies the selection; the menu does not listen for it.
constexpr engine::Shortcut page_copy_keys{"C", true, false, false};

// Only `text` is lowered, so the suffix must be given in lower case: ".PDF" as the suffix would
// match nothing. Letters outside A to Z are compared byte for byte.
bool ascii_iends_with(std::string_view text, std::string_view suffix) {
    // Must come before the subtraction below: the sizes are unsigned, so a shorter text would wrap
    // to a huge offset and make substr throw.
    if (text.size() < suffix.size()) return false;
    return std::ranges::equal(text.substr(text.size() - suffix.size()), suffix, [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? char(x - 'A' + 'a') : x) == y;
    });
}

// Refers to the comment by page and index rather than by name, so a comment without a name can be
// edited too.
engine::CommentRef ref_of(const annot::Comment& comment) {
    return engine::CommentRef{comment.page, comment.index};
}

}  // namespace

// The order of the tests is the priority: a field widget beats a link, and a link beats a selected
// comment. Form preparation without a widget under the click falls through to the later tests.
// selected_comment_listed is read only when a comment is selected at all.
ContextMenuKind choose_context_menu(const ContextChoice& choice) {
    if (choice.form_preparation && choice.has_primary_widget) return ContextMenuKind::FormField;
    if (choice.has_context_link) return ContextMenuKind::Link;
    if (choice.has_selected_comment) {
        return choice.selected_comment_listed ? ContextMenuKind::Comment
                                              : ContextMenuKind::CommentNotListed;
    }
    return ContextMenuKind::Page;
}

// Each separator is added together with the rows it belongs to, so leaving out a block never
// leaves a stray line. A reduced menu with a point holds the note and panel rows; without a point
// only the panel row remains.
MenuEntries page_menu_entries(const PageMenuFacts& facts, const MenuPermissions& permissions) {
    MenuEntries rows;
    if (!facts.reduced) {
        // Copy shows its key although the toolkit's text fields own it; the page view runs the
        // copy command for the tab's selection.
        rows.push_back(item("Copy", std::string(a::copy),
                            facts.has_selected_text && permissions.copy_allowed,
                            shortcut_label(page_copy_keys)));
        rows.push_back(separator());
        if (facts.has_point && facts.image_found) {
            // Always enabled: the copy itself reports a document that forbids copying.
            rows.push_back(item("Copy Image", std::string(a::copy_image)));
            rows.push_back(item("Copy Image in Original Format", std::string(a::copy_image_original)));
            rows.push_back(separator());
        }
    }
    if (facts.has_point) {
        rows.push_back(item("Add a sticky note here", std::string(a::sticky_note),
                            permissions.commenting_allowed));
    }
    rows.push_back(item("Comments panel", std::string(a::comments_panel)));
    return rows;
}

// Rows that do not apply to the comment are left out (attachment, fill colour), while rows the
// permissions forbid stay in place greyed.
MenuEntries comment_menu_entries(const CommentMenuFacts& facts, const MenuPermissions& permissions) {
    const bool comment = permissions.commenting_allowed;
    MenuEntries rows;
    if (facts.attachment_name) {
        rows.push_back(item("Save attachment…", std::string(a::save_attachment)));
        if (opens_as_pdf(*facts.attachment_name))
            rows.push_back(item("Open in a new tab", std::string(a::open_attachment)));
        rows.push_back(separator());
    }
    rows.push_back(item("Edit text…", std::string(a::edit_text), comment));
    rows.push_back(item("Reply", std::string(a::reply), comment));
    // item() makes only plain items, so submenu rows are written out by position: the empty braces
    // are the shortcut, `comment` is the enabled flag and false the selected flag.
    rows.push_back(MenuEntry{MenuEntry::Kind::Submenu, "Set status", {}, comment, false,
                             std::string(a::set_status)});
    rows.push_back(MenuEntry{MenuEntry::Kind::Submenu, "Colour", {}, comment, false,
                             std::string(a::colour)});
    if (facts.fillable)
        rows.push_back(MenuEntry{MenuEntry::Kind::Submenu, "Fill colour", {}, comment, false,
                                 std::string(a::fill_colour)});
    rows.push_back(item(facts.marked ? "Remove checkmark" : "Mark with checkmark",
                        std::string(a::checkmark), comment));
    rows.push_back(item("Copy text", std::string(a::copy_text)));
    rows.push_back(item("Delete", std::string(a::delete_comment), comment && !facts.locked));
    rows.push_back(item("Properties…", std::string(a::comment_properties), comment));
    // Depends on whether a tool exists for this kind of comment, not on the commenting permission.
    rows.push_back(item("Make Current Properties Default", std::string(a::make_default),
                        facts.has_tool));
    return rows;
}

// Walks the list from its end, so the newest reply must stand last in `all`. For replies Marked,
// Unmarked, Accepted in that order, Accepted is passed over and Unmarked answers false.
bool comment_marked(const annot::Comment& comment, std::span<const annot::Comment> all) {
    if (!comment.name) return false;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->in_reply_to != comment.name || !it->state) continue;
        if (*it->state == "Marked") return true;
        if (*it->state == "Unmarked") return false;
    }
    return false;
}

// Only the end of the name counts: "Plan.PDF" passes, "plan.pdf.zip" does not.
bool opens_as_pdf(std::string_view file_name) { return ascii_iends_with(file_name, ".pdf"); }

// The stored codes do not follow the shown order: Rejected is the last row but has code 2. Callers
// must use the code, not the row number. The table is static, so the span stays valid after the
// return.
std::span<const StatusChoice> status_choices() {
    static constexpr std::array<StatusChoice, 5> choices{{{"None", 0},
                                                          {"Accepted", 1},
                                                          {"Cancelled", 3},
                                                          {"Completed", 4},
                                                          {"Rejected", 2}}};
    return choices;
}

// The code goes into the edit unchanged, so it must be one taken from status_choices.
engine::EditOp status_edit(const annot::Comment& comment, std::string author, std::uint8_t code) {
    return engine::EditOp{engine::EditOp::SetReviewStatus{std::move(author), ref_of(comment), code}};
}

engine::EditOp checkmark_edit(const annot::Comment& comment, std::string author, bool marked) {
    return engine::EditOp{engine::EditOp::SetCheckmark{std::move(author), ref_of(comment), marked}};
}

// Properties can be opened without the right to modify; both removing rows need it.
MenuEntries link_menu_entries(const MenuPermissions& permissions) {
    return {item("Properties…", std::string(a::link_properties)),
            item("Delete", std::string(a::delete_link), permissions.may_modify), separator(),
            item("Remove all links", std::string(a::remove_all_links), permissions.may_modify)};
}

// Replace, Cut and Paste are greyed without may_organize, while Extract and Copy stay enabled.
MenuEntries page_card_menu_entries(bool may_organize) {
    return {item("Extract pages", "page.extract"), item("Replace pages…", "page.replace", may_organize),
            separator(), item("Cut", "page.cut", may_organize), item("Copy", "page.copy"),
            item("Paste after", "page.paste", may_organize)};
}

// The delete row changes its label with the selection but keeps one action, since
// delete_fields_edit covers both cases.
MenuEntries form_field_menu_entries(bool has_selection, const MenuPermissions& permissions) {
    MenuEntries rows;
    if (has_selection) {
        // The submenus open even when the document may not change; their rows are greyed then.
        rows.push_back(MenuEntry{MenuEntry::Kind::Submenu, "Align", {}, true, false, std::string(a::align)});
        rows.push_back(MenuEntry{MenuEntry::Kind::Submenu, "Distribute", {}, true, false,
                                 std::string(a::distribute)});
        rows.push_back(MenuEntry{MenuEntry::Kind::Submenu, "Set Fields to Same Size", {}, true, false,
                                 std::string(a::same_size)});
        rows.push_back(separator());
    }
    rows.push_back(item("Properties…", std::string(a::field_properties)));
    rows.push_back(item("Duplicate…", std::string(a::duplicate_field), permissions.may_modify));
    rows.push_back(item(has_selection ? "Delete selected fields" : "Delete",
                        std::string(a::delete_fields), permissions.may_modify));
    return rows;
}

// The submenu strings repeat the row labels in form_field_menu_entries and must stay equal to them
// for the two to be matched. Values identify the choice, not its place: "Height" is shown before
// "Width" but has 9 against 8.
std::span<const ArrangeChoice> arrange_choices() {
    static constexpr std::array<ArrangeChoice, 11> choices{{
        {"Align", "Left", 0},
        {"Align", "Right", 1},
        {"Align", "Top", 2},
        {"Align", "Bottom", 3},
        {"Align", "Center vertically", 5},
        {"Align", "Center horizontally", 4},
        {"Distribute", "Horizontally", 6},
        {"Distribute", "Vertically", 7},
        {"Set Fields to Same Size", "Height", 9},
        {"Set Fields to Same Size", "Width", 8},
        {"Set Fields to Same Size", "Both", 10},
    }};
    return choices;
}

// With primary A and selected widgets of A, B and B, the names become A, B and the result is a
// batch called "Delete 2 fields". An empty selection, or one holding only widgets of A, gives a
// single plain delete.
engine::EditOp delete_fields_edit(const FieldWidgetRef& primary,
                                  std::span<const FieldWidgetRef> selected) {
    // A field goes as a whole, so two of its widgets name it once.
    std::vector<std::string> names{primary.field};
    for (const FieldWidgetRef& widget : selected) {
        if (std::ranges::find(names, widget.field) == names.end()) names.push_back(widget.field);
    }
    if (names.size() == 1) return engine::EditOp{engine::EditOp::DeleteFields{names.front()}};
    engine::EditOp::Batch batch;
    batch.name = fmt::format("Delete {} fields", names.size());
    for (std::string& name : names)
        batch.operations.push_back(engine::EditOp{engine::EditOp::DeleteFields{std::move(name)}});
    return engine::EditOp{std::move(batch)};
}

}  // namespace folionix::ui::menus

namespace folionix::ui {

// A missing intent counts as empty text, so the plain tool is chosen: FreeText without one gives
// 1, Polygon gives 11. Subtypes are matched exactly, letter case included, and an unlisted one
// gives none.
std::optional<std::uint8_t> comment_tool_for_subtype(const annot::Comment& comment) {
    const std::string_view subtype = comment.subtype;
    const std::string_view intent = comment.intent ? std::string_view(*comment.intent) : "";
    if (subtype == "Text") return 0;
    if (subtype == "FreeText") {
        // Typewriter text is Fill & Sign's, which no comment tool makes.
        if (intent == "FreeTextTypeWriter") return std::nullopt;
        return intent == "FreeTextCallout" ? 14 : 1;
    }
    if (subtype == "Highlight") return 2;
    if (subtype == "Underline") return 3;
    if (subtype == "StrikeOut") return 4;
    if (subtype == "Squiggly") return 5;
    if (subtype == "Ink") return 6;
    // An arrow is a line with an ending; its look is the line tool's.
    if (subtype == "Line") return 7;
    if (subtype == "Square") return 9;
    if (subtype == "Circle") return 10;
    if (subtype == "Polygon") return intent == "PolygonCloud" ? 13 : 11;
    if (subtype == "PolyLine") return 12;
    if (subtype == "Caret") return 15;
    if (subtype == "FileAttachment") return 17;
    return std::nullopt;
}

}  // namespace folionix::ui
