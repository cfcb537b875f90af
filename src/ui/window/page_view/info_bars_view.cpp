#include "ui/window/page_view/info_bars_view.hpp"

#include <imgui.h>

#include <span>
#include <vector>

#include "engine/document/document_facts.hpp"
#include "engine/document/form_notes.hpp"
#include "engine/document/xfa_placeholder.hpp"
#include "i18n/lookup.hpp"
#include "ui/canvas/page_view_helpers.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/side_panel_choice.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui_services/icon_set.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr float margin_x = 14;
constexpr float margin_y = 7;
constexpr float icon_size = 16;
constexpr float dismiss_size = 22;
constexpr float bar_row_height = 28;
constexpr float gap = 8;
// Below this the message would wrap a word or two per line: it stays on one line, shortened.
constexpr float wrap_threshold = 120;

struct Button {
    std::string_view id;
    std::string text;  // translated; empty for the dismiss icon
    bool primary = false;
};

ImU32 rgb_colour(std::uint32_t rgb) {
    return IM_COL32((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 255);
}

float button_width(const Button& b) {
    return b.text.empty() ? dismiss_size : widgets::pill_width(b.text);
}

// How a bar's message fits the room left of its buttons: wrapped when there is room for a few
// words a line, else one line shortened with "…".
struct MessageFit {
    std::string shown;
    bool wraps = false;
    float width = 0;
    float height = 0;
};

MessageFit fit_message(const std::string& text, float width) {
    MessageFit fit;
    fit.width = width;
    fit.wraps = width >= wrap_threshold;
    fit.shown = fit.wraps ? text : widgets::elide_to_width(text, width, [](std::string_view t) {
        return ImGui::CalcTextSize(t.data(), t.data() + t.size()).x;
    });
    const float line_height = std::max(ImGui::GetTextLineHeight(), icon_size);
    fit.height =
        fit.wraps ? ImGui::CalcTextSize(fit.shown.c_str(), nullptr, false, width).y : line_height;
    return fit;
}

}  // namespace

// The message area of a bar whose row starts at `at` (inside its margins) and is `row_height`
// high: the icon beside the first line of the message, the message in the text colour or, when
// it has one, in its own.
void bar_message(const BarMessage& message, const MessageFit& fit, ImVec2 at, float row_height) {
    const theme::Palette p = theme::palette();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float text_top = at.y + std::max((row_height - fit.height) / 2, 0.0f);
    const float first_line_middle = text_top + ImGui::GetTextLineHeight() / 2;
    const ImU32 icon_colour =
        message.colour != 0 ? rgb_colour(message.colour) : theme::packed(p.accent_text);
    const ImVec2 icon_min(at.x, first_line_middle - icon_size / 2);
    icons::paint_icon(*draw, icon_min, ImVec2(icon_min.x + icon_size, icon_min.y + icon_size),
                      message.icon, icon_size, icon_colour);
    ImGui::SetCursorScreenPos(ImVec2(at.x + icon_size + gap, text_top));
    // A message of its own colour (the signatures' verdict) is written in it, like its icon.
    ImGui::PushStyleColor(ImGuiCol_Text, message.colour != 0 ? icon_colour : theme::packed(p.text));
    ImGui::PushTextWrapPos(fit.wraps ? ImGui::GetCursorPosX() + fit.width : -1.0f);
    widgets::label(fit.shown);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

namespace {

// One bar filled with `fill`: the icon and the message on the left, the buttons placed from the
// right edge leftwards. Returns the index of a clicked button.
std::optional<std::size_t> bar(std::string_view id, const BarMessage& message,
                               const std::vector<Button>& buttons, float width, ImU32 fill) {
    ImGui::PushID(id.data(), id.data() + id.size());
    float buttons_width = 0;
    for (const Button& b : buttons) buttons_width += button_width(b) + gap;
    const MessageFit fit = fit_message(
        message.text, std::max(width - 2 * margin_x - icon_size - gap - buttons_width, 0.0f));
    const float row_height = std::max(fit.height, bar_row_height);
    const float height = row_height + 2 * margin_y;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + width, at.y + height), fill);
    bar_message(message, fit, ImVec2(at.x + margin_x, at.y + margin_y), row_height);

    std::optional<std::size_t> clicked;
    float x = at.x + width - margin_x;
    const float middle = at.y + margin_y + row_height / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        const bool icon = b.text.empty();
        const float h = icon ? dismiss_size : widgets::pill_height;
        x -= button_width(b);
        ImGui::SetCursorScreenPos(ImVec2(x, middle - h / 2));
        const bool pressed = icon ? icons::icon_button(b.id, "x", dismiss_size, i18n::tr("Dismiss"))
                                  : widgets::pill_button(b.id, b.text, b.primary);
        if (pressed) clicked = i;
        x -= gap;
    }
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + height));
    ImGui::Dummy(ImVec2(width, 0));
    ImGui::PopID();
    return clicked;
}

// Dismiss at the right edge and Reload to its left, both centred on `middle`. Dismiss clears
// `file_changed`; the page view then asks the file actions to clear it in every record of the
// tab.
void file_changed_buttons(float right, float middle, bool& file_changed, bool& reload_requested) {
    const std::string reload(i18n::tr("Reload"));
    float x = right - dismiss_size;
    ImGui::SetCursorScreenPos(ImVec2(x, middle - dismiss_size / 2));
    if (icons::icon_button("dismiss", "x", dismiss_size, i18n::tr("Dismiss")))
        file_changed = false;
    x -= gap + widgets::pill_width(reload);
    ImGui::SetCursorScreenPos(ImVec2(x, middle - widgets::pill_height / 2));
    reload_requested = widgets::pill_button("reload", reload, false);
}

// The bar shown while the file changed on disk under unsaved changes, its contents laid out as
// one bar row: the icon, the message (wrapped before the buttons when it doesn't fit), then
// Reload and Dismiss from the right edge leftwards, all on the row's centre line. Dismiss clears
// `file_changed`; `reload_requested` says whether Reload was clicked in this frame.
void file_changed_bar(const theme::Palette& p, bool& file_changed, bool& reload_requested,
                      float width) {
    ImGui::PushID("changed");
    const std::string reload(i18n::tr("Reload"));
    const std::string text(
        i18n::tr("This file changed on disk. Reload shows the new version and drops your unsaved "
                 "changes; Save replaces it with this version."));
    const float reload_width = widgets::pill_width(reload);
    const float buttons_width = reload_width + gap + dismiss_size;
    const float text_width =
        std::max(width - 2 * margin_x - icon_size - 2 * gap - buttons_width, 0.0f);
    const bool wraps = text_width >= wrap_threshold;
    const std::string shown =
        wraps ? text : widgets::elide_to_width(text, text_width, [](std::string_view t) {
            return ImGui::CalcTextSize(t.data(), t.data() + t.size()).x;
        });
    const float text_height =
        wraps ? ImGui::CalcTextSize(shown.c_str(), nullptr, false, text_width).y
              : ImGui::GetTextLineHeight();
    const float row_height = std::max({text_height, bar_row_height, ImGui::GetFrameHeight()});

    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The fill goes under the row, whose height is known once it is laid out.
    draw->ChannelsSplit(2);
    draw->ChannelsSetCurrent(1);
    const float top = at.y + margin_y;
    const auto centred = [&](float x, float height) {
        ImGui::SetCursorScreenPos(ImVec2(x, top + (row_height - height) / 2));
    };
    reload_requested = false;
    ImGui::SetCursorScreenPos(ImVec2(at.x + margin_x, top));
    const canvas::AreaResponse row = canvas::bar_row([&] {
        const float icon_x = at.x + margin_x;
        centred(icon_x, icon_size);
        ImGui::Dummy(ImVec2(icon_size, icon_size));
        const ImVec2 icon_min = ImGui::GetItemRectMin();
        const std::string_view icon = icons::icon_set().icons.contains("rotate-cw") ? "rotate-cw" : "square";
        icons::paint_icon(*draw, icon_min, ImVec2(icon_min.x + icon_size, icon_min.y + icon_size),
                          icon, icon_size, theme::packed(p.accent_text));
        const float text_x = icon_x + icon_size + gap;
        centred(text_x, text_height);
        ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(p.text));
        ImGui::PushTextWrapPos(wraps ? ImGui::GetCursorPosX() + text_width : -1.0f);
        widgets::label(shown);
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        file_changed_buttons(at.x + width - margin_x, top + row_height / 2, file_changed,
                             reload_requested);
    });
    const float height = std::max(row.max.y - top, row_height) + 2 * margin_y;
    draw->ChannelsSetCurrent(0);
    draw->AddRectFilled(at, ImVec2(at.x + width, at.y + height), theme::packed(p.selection_bg));
    draw->ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + height));
    ImGui::Dummy(ImVec2(width, 0));
    ImGui::PopID();
}

bool can_unlock(const engine::OpenDocument& document) {
    const crypt::SecurityHandler* handler = document.security_handler();
    if (!document.loaded() || handler == nullptr) return false;
    const auto permissions = handler->permissions();
    return unlock_may_help(permissions.owner, static_cast<std::uint32_t>(permissions.bits));
}

Button notice_button(NoticeButton which, bool highlighting) {
    switch (which) {
    case NoticeButton::Dismiss: return {"dismiss", ""};
    case NoticeButton::HighlightToggle:
        return {"highlight",
                std::string(i18n::tr(highlighting ? "Hide field highlights" : "Highlight fields")),
                highlighting};
    case NoticeButton::JavaScriptConsole: return {"console", std::string(i18n::tr("JavaScript Console"))};
    case NoticeButton::SecuritySettings: return {"security", std::string(i18n::tr("Security settings"))};
    case NoticeButton::Unlock: return {"unlock", std::string(i18n::tr("Unlock…")), true};
    case NoticeButton::Details: return {"details", std::string(i18n::tr("Details"))};
    }
    return {"dismiss", ""};
}

// The revision bar of a tab that shows an earlier revision or the signed version: its message
// and a primary "Close".
void revision_bar(const BarMessage& message, float width, ImU32 fill, bool& close_requested) {
    if (bar("snapshot", message, {{"close", std::string(i18n::tr("Close")), true}}, width, fill))
        close_requested = true;
}

// The signature status bar: its verdict and "Signature panel".
void signature_bar(const BarMessage& message, float width, ImU32 fill, bool& panel_requested) {
    if (bar("signature", message, {{"signatures", std::string(i18n::tr("Signature panel"))}},
            width, fill))
        panel_requested = true;
}

// The document notice bar with the buttons its message offers, Dismiss first from the right;
// `clicked` is the one clicked in this frame. The highlight toggle turns `highlighting` over.
void document_notice_bar(const BarMessage& message, std::span<const NoticeButton> offered,
                         bool& highlighting, float width, ImU32 fill,
                         std::optional<NoticeButton>& clicked) {
    std::vector<Button> buttons;
    for (const NoticeButton b : offered) buttons.push_back(notice_button(b, highlighting));
    const auto index = bar("notes", message, buttons, width, fill);
    if (!index) return;
    clicked = offered[*index];
    if (*clicked == NoticeButton::HighlightToggle) highlighting = !highlighting;
}

}  // namespace

DocumentNotes document_notes(const engine::OpenDocument& document) {
    DocumentNotes notes;
    if (const auto encryption = engine::encryption_label(document)) {
        notes.encrypted = true;
        notes.modify_granted = (encryption->permissions & engine::kPermitModify) != 0;
        notes.owner_access = encryption->owner_unlocked;
        notes.full_access = engine::has_full_permissions(document);
    }
    notes.repaired = !document.repair_notes().empty();
    notes.warnings = document.load_warnings();
    notes.scripts_off = document.scripts_off;
    notes.form_too_deep = document.form_too_deep;
    if (document.opening_script_changes) {
        notes.opening_script_notice = engine::opening_script_notice(
            *document.opening_script_changes,
            [](std::string_view english) { return i18n::tr(english); });
    }
    // A dynamic form is noted only while its placeholder page is what shows; one whose producer
    // drew its pages, or one laid out here, has no placeholder to speak of.
    if (document.xfa_dynamic == false) notes.xfa_kind = 0;
    if (engine::shows_xfa_placeholder(document)) notes.xfa_kind = 1;
    // Until the form's own field list is read here, every field counts as interactive.
    // Asked every frame: a large document's counts are read on a thread, meanwhile no fields.
    const auto facts = engine::content_facts_now(document);
    notes.field_kinds.assign(facts ? facts->form_fields : 0, 0);
    // A dynamic form laid out from its template shows its own pages, not the file's placeholder:
    // laid out on this opening, or on an earlier one and saved (then it has a form session).
    // Once an edit took its XFA out (flattening, keeping the static form) it is a plain form.
    if ((document.xfa_laid_out || document.form_session) && document.xfa_dynamic) {
        notes.xfa_layout = XfaLayout{document.page_count(), notes.field_kinds.size(),
                                     document.conversion_notes};
    }
    return notes;
}

std::optional<BarAction> info_bars(AppCore& app, std::size_t tab_index, TabView& view,
                                   const engine::OpenDocument& document, float width) {
    DocumentTab& tab = view.tab;
    (void)tab_index;
    const theme::Palette p = theme::palette();
    if (tab.file_changed_on_disk) {
        bool reload_requested = false;
        file_changed_bar(p, tab.file_changed_on_disk, reload_requested, width);
        // Dismiss keeps the unsaved changes, and a later Save writes them over the file: the
        // file actions forget the change on disk too.
        if (!tab.file_changed_on_disk)
            app.file_state.keep_changes_request = tab.document_id;
        if (reload_requested)
            return BarAction::ReloadDocument;
        return std::nullopt;
    }
    const ImU32 fill = theme::packed(p.selection_bg);
    if (tab.snapshot) {
        const BarMessage message{snapshot_message(tab.snapshot->from, tab.snapshot->revision,
                                                  tab.snapshot->is_revision),
                                 "clock", 0, false};
        bool close_requested = false;
        revision_bar(message, width, fill, close_requested);
        if (close_requested) return BarAction::CloseTab;
    }
    // A signed document's bar speaks of its signatures; the notes give way to it.
    std::vector<SignatureSummary> signatures;
    for (const sign::SignatureReport& report : document.signature_reports)
        signatures.push_back(signature_summary(report));
    if (const std::optional<BarMessage> verdict = signature_message(signatures)) {
        bool panel_requested = false;
        signature_bar(*verdict, width, fill, panel_requested);
        return panel_requested ? std::optional(BarAction::OpenSignaturesPanel) : std::nullopt;
    }
    if (tab.notes_dismissed) return std::nullopt;
    const DocumentNotes notes = document_notes(document);
    const std::optional<BarMessage> message = notes_message(notes);
    if (!message) return std::nullopt;
    const std::vector<NoticeButton> offered = notice_buttons(notes, *message, can_unlock(document));
    std::optional<NoticeButton> clicked;
    document_notice_bar(*message, offered, tab.highlight_fields, width, fill, clicked);
    if (!clicked) return std::nullopt;
    switch (*clicked) {
    case NoticeButton::Dismiss: tab.notes_dismissed = true; return std::nullopt;
    case NoticeButton::HighlightToggle: return BarAction::SetHighlightFields;
    case NoticeButton::JavaScriptConsole: return BarAction::OpenJavaScriptConsole;
    case NoticeButton::SecuritySettings: return BarAction::OpenSecurityProperties;
    case NoticeButton::Unlock: return BarAction::AskPermissionsPassword;
    case NoticeButton::Details: return BarAction::OpenAdvancedProperties;
    }
    return std::nullopt;
}

void apply_bar_action(AppCore& app, std::size_t tab_index, BarAction action) {
    if (tab_index >= app.tabs.size()) return;
    settings::DocumentTab& stored = app.tabs[tab_index];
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
        if (const TabView* view = find_tab_view(app, stored.document_id)) {
            stored.highlight_fields = view->tab.highlight_fields;
            app.settings.highlight_fields = view->tab.highlight_fields;
        }
        return;
    case BarAction::AskPermissionsPassword:
        app.file_state.permissions_request = true;
        return;
    case BarAction::CloseTab:
        // The close, with its unsaved-changes prompt, runs once the pages are drawn: the tab
        // that was clicked closes even when another one is active.
        tab_view_for(app, tab_index).tab.close_requested = true;
        return;
    case BarAction::OpenSignaturesPanel:
        widgets::choose_side_panel(app, settings::SidePanel::Signatures);
        return;
    }
}

}  // namespace folionix::ui::canvas
