/*
 * Builds the rows of the View menu and of its theme submenu as plain data, and carries out the
 * rows that act on a tab. Each row pairs an untranslated label with an action text; a chosen
 * action goes to apply_view_menu_action, whose false result leaves it to the caller to run.
 * Builder and dispatcher meet only in the view_action constants, so a new tab row needs a branch
 * in both. Page jumps are not scrolled here but left on the tab as a pending_scroll.
 */
#include "ui/menus/view_menu.hpp"

#include "engine/commands/command_registry.hpp"
#include "i18n/lookup.hpp"
#include "ui/canvas/page_display_menu.hpp"
#include "ui/menus/command_group.hpp"
#include "ui/shortcuts/shortcut_label.hpp"

namespace folionix::ui::menus {

namespace {

// The menu only shows these keys; the page view's own shortcut handling listens for them.
constexpr std::string_view minus_sign = "\u2212";
// Fills Shortcut by position: the key, Ctrl, Shift and a last flag that stays false for every key
// shown here.
constexpr engine::Shortcut ctrl(std::string_view key, bool shift = false) {
    return engine::Shortcut{key, true, shift, false};
}

// An unknown id and a command without a shortcut both give an empty text, so the row is still
// listed, only without a key.
std::string registry_shortcut(std::string_view id) {
    const engine::CommandSpec* spec = engine::find_command(id);
    return spec != nullptr && spec->shortcut ? shortcut_label(*spec->shortcut) : std::string();
}

// Ends with a separator, so that the registry's View group can be appended directly after these
// rows.
void add_tab_rows(MenuEntries& rows, const DocumentTab& tab) {
    namespace a = view_action;
    const auto keyed = [](std::string_view label, std::string_view action, engine::Shortcut keys,
                          bool enabled = true) {
        return item(std::string(label), std::string(action), enabled, shortcut_label(keys));
    };
    rows.push_back(heading("Zoom"));
    rows.push_back(keyed("Actual size", a::actual_size, ctrl("1")));
    rows.push_back(keyed("Zoom to page level", a::page_level, ctrl("0")));
    rows.push_back(keyed("Fit to width", a::fit_width, ctrl("2")));
    rows.push_back(item("Fit to height", std::string(a::fit_height)));
    // A registry command among the tab's own rows: its key is looked up, and
    // apply_view_menu_action gives false for it.
    rows.push_back(item("Fit visible", "view.fit_visible", true, registry_shortcut("view.fit_visible")));
    rows.push_back(keyed("Zoom in", a::zoom_in, ctrl("+")));
    rows.push_back(keyed("Zoom out", a::zoom_out, ctrl(minus_sign)));
    rows.push_back(keyed("Rotate view clockwise", a::rotate_cw, ctrl("+", true)));
    rows.push_back(keyed("Rotate view counterclockwise", a::rotate_ccw, ctrl(minus_sign, true)));
    rows.push_back(separator());
    rows.push_back(heading("Page navigation"));
    // Enabled from the same stacks the move pops from, so a greyed row means there is no page to
    // return to.
    rows.push_back(keyed("Previous view", a::previous_view, ctrl("["), !tab.back_history.empty()));
    rows.push_back(keyed("Next view", a::next_view, ctrl("]"), !tab.forward_history.empty()));
    rows.push_back(separator());
    for (const chrome::PageDisplayItem& row : chrome::page_display_items(tab)) {
        MenuEntry entry;
        entry.label = std::string(row.label);
        entry.action = std::string(row.command);
        entry.selected = row.selected;
        entry.enabled = row.enabled;
        switch (row.kind) {
        case chrome::PageDisplayItem::Kind::Label: entry.kind = MenuEntry::Kind::Heading; break;
        case chrome::PageDisplayItem::Kind::Radio: entry.kind = MenuEntry::Kind::Radio; break;
        // rows.back() is valid because the separator before the loop is already in the list. Only
        // the first checkbox after a radio row gets a separator; the next one finds a Check row at
        // the end.
        case chrome::PageDisplayItem::Kind::Checkbox:
            // The boxes sit apart from the two layout choices.
            if (rows.back().kind == MenuEntry::Kind::Radio) rows.push_back(separator());
            entry.kind = MenuEntry::Kind::Check;
            break;
        }
        rows.push_back(std::move(entry));
    }
    rows.push_back(separator());
}

// A page jump that keeps the history as it is: the history moves are the caller's own.
void show_page(DocumentTab& tab, std::uint64_t page) {
    tab.reset_wheel_accel();
    tab.current_page = page;
    tab.pending_scroll = PendingScroll{page, 0};
}

}  // namespace

// A null tab only drops the tab's rows; the registry group and both submenus are added either way.
MenuEntries view_menu_entries(const DocumentTab* tab, const engine::Engine& engine,
                              std::optional<std::uint64_t> document) {
    MenuEntries rows;
    if (tab != nullptr) add_tab_rows(rows, *tab);
    for (MenuEntry& row : command_group_entries("View", engine, document)) rows.push_back(std::move(row));
    // The side panels scroll in an area of their own.
    rows.push_back(MenuEntry{MenuEntry::Kind::Submenu, "Display theme", {}, true, false,
                             std::string(view_action::theme_submenu)});
    rows.push_back(MenuEntry{MenuEntry::Kind::Submenu, "Side panels", {}, true, false,
                             std::string(view_action::side_panels_submenu), false});
    return rows;
}

// True means the action was one of those handled here, even if it changed nothing.
bool apply_view_menu_action(DocumentTab& tab, std::string_view action) {
    namespace a = view_action;
    if (action == a::actual_size) {
        // The centre of the view is the focus of the zoom; while the rectangle has no area the
        // origin is used instead.
        const canvas::ScreenRect& r = tab.view_rect;
        const bool sized = r.width() > 0 && r.height() > 0;
        const canvas::ScreenPoint focus = sized ? r.centre() : canvas::ScreenPoint{0, 0};
        tab.set_zoom(1.0f, focus.x, focus.y);
    } else if (action == a::page_level) {
        tab.fit_mode = FitMode::FitPage;
    } else if (action == a::fit_width) {
        tab.fit_mode = FitMode::FitWidth;
    } else if (action == a::fit_height) {
        tab.fit_mode = FitMode::FitHeight;
        tab.pending_scroll = PendingScroll{tab.current_page, 0};
    } else if (action == a::zoom_in || action == a::zoom_out) {
        tab.zoom_step(action == a::zoom_in);
    } else if (action == a::rotate_cw || action == a::rotate_ccw) {
        // Counterclockwise is written as 270 degrees clockwise, which keeps the unsigned sum from
        // going below zero: from 90 it gives 360 % 360 = 0, from 0 it gives 270.
        const unsigned turn = action == a::rotate_cw ? 90 : 270;
        tab.view_rotation = static_cast<std::uint16_t>((tab.view_rotation + turn) % 360);
        show_page(tab, tab.current_page);
    } else if (action == a::previous_view || action == a::next_view) {
        const bool forward = action == a::next_view;
        // The page being left goes onto the opposite stack, so the two moves undo each other. With
        // back [2, 5] and page 9 shown, "Previous view" shows page 5, leaves back as [2] and puts
        // 9 on top of forward.
        std::vector<std::uint64_t>& from = forward ? tab.forward_history : tab.back_history;
        std::vector<std::uint64_t>& to = forward ? tab.back_history : tab.forward_history;
        // Still true with nothing to go back to: the action is known, and false would send it on
        // as a registry command.
        if (from.empty()) return true;
        const std::uint64_t remembered = from.back();
        from.pop_back();
        to.push_back(tab.current_page);
        // A remembered page may lie past the present end of the document, so it is held to the
        // last page.
        show_page(tab, std::min(remembered, tab.last_page()));
    } else {
        return false;
    }
    return true;
}

// The row's index is the setting's value, so the order of the table must follow the numbering of
// theme_setting. A value above 2 marks no row.
MenuEntries theme_menu_entries(std::uint8_t theme_setting) {
    static constexpr std::pair<std::string_view, std::string_view> rows[] = {
        {"view.theme.system", "Use system setting"},
        {"view.theme.light", "Light gray"},
        {"view.theme.dark", "Dark gray"}};
    MenuEntries entries;
    for (std::uint8_t value = 0; value < 3; ++value) {
        MenuEntry entry = item(std::string(rows[value].second), std::string(rows[value].first));
        entry.kind = MenuEntry::Kind::Radio;
        entry.selected = value == theme_setting;
        entries.push_back(std::move(entry));
    }
    entries.push_back(separator());
    entries.push_back(item("Appearance settings…", std::string(appearance_settings_action)));
    return entries;
}

std::string_view permission_text(bool allowed) {
    return i18n::tr(allowed ? "Allowed" : "Not allowed");
}

}  // namespace folionix::ui::menus
