/*
 * Shows message bars above a document and turns clicks on them into actions. info_bars picks which
 * bars apply, `bar` draws one and returns the index of the clicked button, and info_bars maps that
 * index to a BarAction. Dismissals and the highlight switch are written to the view's own tab at
 * once. apply_bar_action then carries out the returned action on the app, copying the highlight
 * setting from the view's tab to the stored one, so it has to run after info_bars.
 */
#include "ui/window/info_bars_view.hpp"

#include <imgui.h>

#include "engine/document/document_facts.hpp"
#include "i18n/lookup.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/document_view.hpp"
#include "ui/window/icon_button.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr float margin_x = 14;
constexpr float margin_y = 7;
constexpr float icon_size = 18;
constexpr float dismiss_size = 22;
constexpr float gap = 8;

// One button of a bar. An empty text selects the small dismiss icon instead of a pill; `active` is
// passed on to the pill.
struct Button {
    std::string_view id;
    std::string text;  // translated; empty for the dismiss icon
    bool active = false;
};

// Takes 0xRRGGBB and makes it opaque: 0x112233 gives 17, 34, 51.
ImU32 rgb_colour(std::uint32_t rgb) {
    return IM_COL32((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 255);
}

// One bar: the icon and the wrapped text on the left, the buttons from the right edge. Returns
// the index of a clicked button.
std::optional<std::size_t> bar(std::string_view id, const BarMessage& message,
                               const std::vector<Button>& buttons, float width) {
    const theme::Palette p = theme::palette();
    // Scopes the ids to this bar, so the "dismiss" buttons of two bars do not collide. The PopID
    // at the end must be reached on each path.
    ImGui::PushID(id.data(), id.data() + id.size());
    float buttons_width = 0;
    for (const Button& b : buttons) {
        // The same widths as in the drawing loop below; if the two differ, the text and the
        // buttons no longer fit beside each other.
        buttons_width += (b.text.empty() ? dismiss_size : widgets::pill_width(ImGui::CalcTextSize(b.text.c_str()).x)) + gap;
    }
    // In a bar 800 wide with just a dismiss button (22 + 8), the text gets 800 - 28 - 18 - 8 - 30
    // = 716 points. It never gets less than 80.
    const float text_width = std::max(width - 2 * margin_x - icon_size - gap - buttons_width, 80.0f);
    // The wrapped height is measured before anything is drawn, because the background is painted
    // first and needs the bar's final height.
    const float text_height = ImGui::CalcTextSize(message.text.c_str(), nullptr, false, text_width).y;
    const float height = std::max(text_height, widgets::pill_height) + 2 * margin_y;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + width, at.y + height), theme::packed(p.accent_soft));
    // A message colour of 0 stands for the theme's accent text colour.
    const ImU32 colour = message.colour != 0 ? rgb_colour(message.colour) : theme::packed(p.accent_text);

    ImGui::SetCursorScreenPos(ImVec2(at.x + margin_x, at.y + (height - icon_size) / 2));
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    icons::icon_button("bar_icon", message.icon, icon_size, "");
    ImGui::PopStyleColor();
    ImGui::SetCursorScreenPos(ImVec2(at.x + margin_x + icon_size + gap, at.y + (height - text_height) / 2));
    // The wrap position is relative to the window, unlike the screen positions used for placing,
    // so it is built from GetCursorPosX.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + text_width);
    if (message.colour != 0) ImGui::PushStyleColor(ImGuiCol_Text, colour);
    widgets::label(message.text);
    // Has to test the same condition as the push above, or the style stack goes out of balance.
    if (message.colour != 0) ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();

    std::optional<std::size_t> clicked;
    // Buttons are placed from right to left, so index 0 is the rightmost. With a width of 800, a
    // dismiss button listed first starts 764 points in and the next one ends 8 points before it.
    float x = at.x + width - margin_x;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        const bool icon = b.text.empty();
        const float w = icon ? dismiss_size : widgets::pill_width(ImGui::CalcTextSize(b.text.c_str()).x);
        const float h = icon ? dismiss_size : widgets::pill_height;
        x -= w;
        ImGui::SetCursorScreenPos(ImVec2(x, at.y + (height - h) / 2));
        const bool pressed = icon ? icons::icon_button(b.id, "x", dismiss_size, i18n::tr("Dismiss"))
                                  : widgets::pill_button(b.id, b.text, b.active);
        if (pressed) clicked = i;
        x -= gap;
    }
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + height));
    // A zero-height item at the lower edge, so that the layout and the window's content size take
    // in the whole bar.
    ImGui::Dummy(ImVec2(width, 0));
    ImGui::PopID();
    return clicked;
}

// Tells whether a password could still lift a restriction: the document is loaded, has a security
// handler, was not opened with owner rights, and at least one bit of the mask is clear. With bits
// of 0xFFFFFFF8 the complement is 7, and 7 & 0xF3C is 4, so the answer is true; with 0xFFFFFFFC it
// is 3 & 0xF3C = 0, so false.
bool can_unlock(const engine::OpenDocument& document) {
    const crypt::SecurityHandler* handler = document.security_handler();
    if (!document.loaded() || handler == nullptr) return false;
    const auto permissions = handler->permissions();
    return !permissions.owner && (~static_cast<std::uint32_t>(permissions.bits) & 0xF3C) != 0;
}

}  // namespace

// Gathers the facts the notes bar is built from. The permission fields are filled in just for an
// encrypted document and otherwise keep their defaults. A document with three form fields gets
// field_kinds {0, 0, 0}, so the list carries a count, not real kinds.
DocumentNotes document_notes(const engine::OpenDocument& document) {
    DocumentNotes notes;
    if (const auto encryption = engine::encryption_label(document)) {
        notes.encrypted = true;
        notes.modify_granted = (encryption->permissions & engine::kPermitModify) != 0;
        notes.owner_access = encryption->owner_unlocked;
        notes.full_access = engine::has_full_permissions(document);
    }
    notes.repaired = !document.repair_notes().empty();
    notes.scripts_off = document.scripts_off;
    // Until the form's own field list is read here, every field counts as interactive.
    notes.field_kinds.assign(engine::content_facts(document).form_fields, 0);
    return notes;
}

std::optional<BarAction> info_bars(App& app, std::size_t tab_index, TabView& view,
                                   const engine::OpenDocument& document, float width) {
    DocumentTab& tab = view.tab;
    (void)app;
    (void)tab_index;
    // A change on disk takes precedence: while this bar is up, neither the snapshot bar nor the
    // notes are drawn.
    if (tab.file_changed_on_disk) {
        const BarMessage message{
            std::string(i18n::tr("This file changed on disk. Reload shows the new version and drops "
                                 "your unsaved changes; Save replaces it with this version.")),
            "rotate-cw", 0, false};
        const auto clicked = bar("changed", message, {{"dismiss", ""}, {"reload", std::string(i18n::tr("Reload"))}}, width);
        // An empty optional equals no index, so both tests fail when nothing was clicked.
        if (clicked == 0u) tab.file_changed_on_disk = false;
        if (clicked == 1u) return BarAction::ReloadDocument;
        return std::nullopt;
    }
    if (tab.snapshot) {
        const BarMessage message{snapshot_message(tab.snapshot->source_name, tab.snapshot->revision,
                                                  tab.snapshot->plain_revision),
                                 "clock", 0, false};
        // There is a single button, so any result means it was clicked. Without a click, control
        // goes on and the notes bar may follow below.
        if (bar("snapshot", message, {{"close", std::string(i18n::tr("Close")), true}}, width)) {
            return BarAction::CloseTab;
        }
    }
    // Tested before the notes are gathered, so a dismissed bar costs no look at the document.
    if (tab.notes_dismissed) return std::nullopt;
    const DocumentNotes notes = document_notes(document);
    const std::optional<BarMessage> message = notes_message(notes);
    if (!message) return std::nullopt;
    // `buttons` and `actions` run in parallel: the index returned by `bar` selects the action, so
    // each push to one needs a push to the other. With scripts off on a secured document and no
    // highlight button, index 1 is the console and index 2 the security settings.
    std::vector<Button> buttons{{"dismiss", ""}};
    std::vector<BarAction> actions{BarAction::SetHighlightFields};  // placeholder for the dismiss
    if (message->highlight_button) {
        buttons.push_back({"highlight",
                           std::string(i18n::tr(tab.highlight_fields ? "Hide field highlights" : "Highlight fields")),
                           tab.highlight_fields});
        actions.push_back(BarAction::SetHighlightFields);
    }
    if (notes.scripts_off) {
        buttons.push_back({"console", std::string(i18n::tr("JavaScript Console"))});
        actions.push_back(BarAction::OpenJavaScriptConsole);
    }
    if (is_secured(notes)) {
        buttons.push_back({"security", std::string(i18n::tr("Security settings"))});
        actions.push_back(BarAction::OpenSecurityProperties);
        if (can_unlock(document)) {
            buttons.push_back({"unlock", std::string(i18n::tr("Unlock…")), true});
            actions.push_back(BarAction::AskPermissionsPassword);
        }
    } else if (notes.repaired && notes.field_kinds.empty()) {
        buttons.push_back({"details", std::string(i18n::tr("Details"))});
        actions.push_back(BarAction::OpenAdvancedProperties);
    }
    const auto clicked = bar("notes", *message, buttons, width);
    if (!clicked) return std::nullopt;
    // Index 0 is the dismiss button and is handled here, so its placeholder action is never
    // returned.
    if (*clicked == 0) {
        tab.notes_dismissed = true;
        return std::nullopt;
    }
    // Flips the view's copy at once; apply_bar_action later reads the new value from there.
    if (actions[*clicked] == BarAction::SetHighlightFields) tab.highlight_fields = !tab.highlight_fields;
    return actions[*clicked];
}

void apply_bar_action(App& app, std::size_t tab_index, BarAction action) {
    // The index may be out of date by the time the action is applied, for instance after a tab has
    // closed.
    if (tab_index >= app.tabs.size()) return;
    settings::DocumentTab& stored = app.tabs[tab_index];
    // May be null, so the cases that use the document check it first.
    const engine::OpenDocument* document = app.engine.find(stored.document_id);
    switch (action) {
    case BarAction::ReloadDocument: {
        // The file actions read the file (regular files only, size-capped) and record its
        // stamp, so the watcher does not report the same change again.
        if (document == nullptr || !document->path) return;
        app.file_state.reload_request = stored.document_id;
        return;
    }
    case BarAction::OpenSecurityProperties: app.dialog.open(settings::PropertiesTab::Security); return;
    case BarAction::OpenAdvancedProperties: app.dialog.open(settings::PropertiesTab::Advanced); return;
    case BarAction::OpenJavaScriptConsole: app.dialog.open(settings::Dialog::JsConsole); return;
    case BarAction::SetHighlightFields:
        // Without a view for this document the stored setting stays as it is.
        if (const TabView* view = find_tab_view(app, stored.document_id)) {
            stored.highlight_fields = view->tab.highlight_fields;
        }
        return;
    case BarAction::AskPermissionsPassword:
        // The prompt is requested by storing the document's name.
        if (document != nullptr) app.permissions_prompt = document->name;
        return;
    case BarAction::CloseTab:
        // The close, with its unsaved-changes prompt, runs at the start of the next frame of
        // this tab: the tab that was clicked closes even when another one is active.
        tab_view_for(app, tab_index).tab.close_requested = true;
        return;
    case BarAction::OpenSignaturesPanel:
        // The signatures panel arrives with signature validation, which also fills this bar.
        return;
    }
}

}  // namespace folionix::ui::canvas
