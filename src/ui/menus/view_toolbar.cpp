/*
 * Supplies the view toolbar with its popup rows, tooltips and field texts, and with the changes
 * its controls make to a tab; nothing is drawn here. Two popup rows are carried out by
 * apply_page_display_action, which answers false for the others. Zooms to a given factor go
 * through set_zoom around the centre of the view, while fit changes and rotation ask for the top
 * of the current page through pending_scroll. The page field is reached by a toolkit id computed
 * from the document id, so it can be given focus before it is drawn.
 */
#include "ui/menus/view_toolbar.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/canvas/page_display_menu.hpp"
#include "ui/shortcuts/shortcut_label.hpp"

namespace folionix::ui::menus {

namespace {

// These only feed the tooltips. The flags after the key are Ctrl, Shift and one left false, so
// rotate_keys is the zoom-in key with Shift added.
constexpr engine::Shortcut zoom_out_keys{"\u2212", true, false, false};
constexpr engine::Shortcut zoom_in_keys{"+", true, false, false};
constexpr engine::Shortcut rotate_keys{"+", true, true, false};
constexpr engine::Shortcut previous_view_keys{"[", true, false, false};
constexpr engine::Shortcut next_view_keys{"]", true, false, false};

// The message is looked up with {key} still in it and filled afterwards, so a translation can
// place the key where it needs to.
std::string with_key(std::string_view message, const engine::Shortcut& keys) {
    const std::string key = shortcut_label(keys);
    return i18n::fill_placeholders(i18n::tr(message), {{"key", key}});
}

// The focus for a zoom: the centre of the view, or the origin while the view rectangle has no
// width or height.
void view_focus(const DocumentTab& tab, float& x, float& y) {
    const canvas::ScreenRect& r = tab.view_rect;
    const bool sized = r.width() > 0 && r.height() > 0;
    x = sized ? r.centre().x : 0;
    y = sized ? r.centre().y : 0;
}

// Back to the top of the current page, as a page jump leaves the view.
void re_anchor(DocumentTab& tab) {
    tab.reset_wheel_accel();
    tab.pending_scroll = PendingScroll{tab.current_page, 0};
}

}  // namespace

MenuEntries page_display_popup_entries(const DocumentTab& tab) {
    MenuEntries rows;
    rows.push_back(item("Fit to width scrolling", "view.fit_width_scrolling"));
    rows.push_back(item("Fit one full page", "view.fit_one_page"));
    rows.push_back(separator());
    rows.push_back(item("Actual size", std::string(popup_action::actual_size)));
    rows.push_back(item("Zoom to page level", std::string(popup_action::page_level)));
    rows.push_back(item("Fit visible", "view.fit_visible"));
    rows.push_back(separator());
    for (const chrome::PageDisplayItem& row : chrome::page_display_items(tab)) {
        MenuEntry entry;
        entry.label = std::string(row.label);
        entry.action = std::string(row.command);
        entry.selected = row.selected;
        entry.enabled = row.enabled;
        // Any kind other than Label and Radio becomes a Check row.
        entry.kind = row.kind == chrome::PageDisplayItem::Kind::Label   ? MenuEntry::Kind::Heading
                     : row.kind == chrome::PageDisplayItem::Kind::Radio ? MenuEntry::Kind::Radio
                                                                        : MenuEntry::Kind::Check;
        // Sets the checkboxes apart from the layout choices, once, before the first Check that
        // follows a Radio. The rows pushed before the loop keep back() valid.
        if (entry.kind == MenuEntry::Kind::Check && rows.back().kind == MenuEntry::Kind::Radio)
            rows.push_back(separator());
        rows.push_back(std::move(entry));
    }
    rows.push_back(separator());
    rows.push_back(item("Read mode", "view.read_mode"));
    rows.push_back(item("Full screen mode", "view.full_screen"));
    return rows;
}

bool apply_page_display_action(DocumentTab& tab, std::string_view action) {
    if (action == popup_action::actual_size) {
        float x = 0, y = 0;
        view_focus(tab, x, y);
        tab.set_zoom(1.0f, x, y);
        return true;
    }
    if (action == popup_action::page_level) {
        tab.fit_mode = FitMode::FitPage;
        // Besides the mode, the scroll is reset, so the fitted page is shown from its top.
        re_anchor(tab);
        return true;
    }
    return false;
}

void toggle_fit(DocumentTab& tab) {
    tab.fit_mode = tab.fit_mode == FitMode::FitWidth ? FitMode::FitPage : FitMode::FitWidth;
    tab.pending_scroll = PendingScroll{tab.current_page, 0};
}

void rotate_view_clockwise(DocumentTab& tab) {
    // The remainder keeps the angle below 360: 180 becomes 270, and 270 becomes 360 % 360 = 0.
    tab.view_rotation = static_cast<std::uint16_t>((tab.view_rotation + 90) % 360);
    re_anchor(tab);
}

std::string zoom_field_text(float zoom) {
    // Rounds to the nearest whole number rather than cutting off: 1.25 gives "125%", 0.667 gives
    // "67%".
    return fmt::format("{}%", static_cast<long long>(std::lround(zoom * 100)));
}

// The text is parsed before anything is touched, so a text that is no zoom leaves the tab as it
// was.
bool apply_typed_zoom(DocumentTab& tab, std::string_view text) {
    const std::optional<float> zoom = parse_zoom_percent(text);
    if (!zoom) return false;
    float x = 0, y = 0;
    view_focus(tab, x, y);
    tab.set_zoom(*zoom, x, y);
    return true;
}

std::string zoom_out_tooltip() { return with_key("Zoom out ({key})", zoom_out_keys); }
std::string zoom_in_tooltip() { return with_key("Zoom in ({key})", zoom_in_keys); }
std::string rotate_tooltip() { return with_key("Rotate view clockwise ({key})", rotate_keys); }

// The layout name is translated by itself and then put into the translated sentence, so both texts
// need an entry in the translations.
std::string page_display_tooltip(bool two_page) {
    const std::string_view layout = i18n::tr(two_page ? "Two-page view" : "Single page");
    return i18n::fill_placeholders(i18n::tr("Page display: {layout}"), {{"layout", layout}});
}

// The key is added outside the translated text, so the lookup uses the plain "Previous view"
// without a placeholder.
std::string previous_view_tooltip() {
    return fmt::format("{} ({})", i18n::tr("Previous view"), shortcut_label(previous_view_keys));
}

std::string next_view_tooltip() {
    return fmt::format("{} ({})", i18n::tr("Next view"), shortcut_label(next_view_keys));
}

std::uint32_t page_field_id(std::uint64_t document) {
    // What the toolkit makes of the label with the page-input id on top of its id stack.
    return ImHashStr(page_field_label, 0, DocumentTab::page_input_id(document));
}

// Reads the current page's label only: the field is drawn every frame, and copying every label
// of a large document each time showed in the frame's cost.
std::string page_field_text(const DocumentTab& tab, std::span<const engine::PageInfo> pages) {
    // A page past the end of the list and a page with an empty label both leave this unset, and
    // the number is shown. The view points into `pages`, which must stay unchanged until the text
    // is built.
    std::optional<std::string_view> label;
    if (tab.current_page < pages.size() && !pages[tab.current_page].label.empty())
        label = pages[tab.current_page].label;
    return tab.page_label_or_number(label);
}

void focus_page_field(DocumentTab& tab, std::span<const engine::PageInfo> pages) {
    // Without a toolkit context there is no field to focus, and the toolkit calls below would work
    // on a null context.
    if (ImGui::GetCurrentContext() == nullptr) return;
    const ImGuiID id = page_field_id(tab.document_id);
    // A field that is being typed in keeps what the user has entered so far.
    if (ImGui::GetActiveID() != id) tab.page_field_text = page_field_text(tab, pages);
    // This only notes the id for the next frame and clears the activation flags, so the flag below
    // has to be set after it.
    ImGui::ActivateItem(id);
    // As text input, whatever moved the keyboard navigation last: an activation after a mouse
    // click or an automation request would otherwise not start typing in a text field.
    GImGui->NavNextActivateFlags = ImGuiActivateFlags_PreferInput;
}

}  // namespace folionix::ui::menus
