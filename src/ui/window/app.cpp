#include "ui/window/commands/executor.hpp"
#include "ui/window/app.hpp"

#include <algorithm>
#include <filesystem>

#include "base/white_space.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "log/log.hpp"
#include "engine/document/document_facts.hpp"
#include "render/mupdf/inspect_structure.hpp"
#include "settings/settings_json.hpp"
#include "ui/canvas/tab_title.hpp"
#include "ui/prefs/pref_choices.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/dialogs/dialog_commands.hpp"
#include "ui/window/editing/edit_worker.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/save_job.hpp"
#include "ui/window/files/file_commands.hpp"
#include "ui/window/open/open_submit.hpp"
#include "ui/window/overlays/field_overlay.hpp"
#include "ui/window/frame/shortcut_keys.hpp"
#include "ui/window/menus/canvas_context_menu.hpp"
#include "ui/window/menus/tool_strip_view.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/commands/script_effects.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui_services/web_address.hpp"

namespace folionix::ui {

AppCore::AppCore() {
    dialogs.busy = jobs::make_busy_flag();
    dialogs.queue = std::make_shared<jobs::PickerQueue<AppCore>>();
    dialogs.control = std::make_shared<jobs::DialogControl>();
    engine.structure_inspection = [](const cos::SharedBuffer& bytes,
                                     const std::optional<std::string>& password,
                                     const render::inspect::InspectionSteps& steps) {
        return render::inspect::inspect_structure(bytes, password, steps);
    };
}

// A dialog still open would otherwise keep its thread (and a dialog program) alive after the
// window has gone; its answer could no longer be applied anyway.
AppCore::~AppCore() { dialogs.control->stop(); }

// `App` is the one record derived from the core.
ui::App& AppCore::whole() { return static_cast<ui::App&>(*this); }
const ui::App& AppCore::whole() const { return static_cast<const ui::App&>(*this); }

void AppCore::drop_queued_commands() { whole().queued_commands.clear(); }

App::App()
    : shortcuts(registry_shortcuts()),
      command_families{commands::run_file_command, commands::run_dialog_command},
      view_menus{menus::canvas_context_menu, menus::act_on_menu_outcome, menus::act_on_menu_requests,
                 menus::tool_strip} {
    run_command = run_window_command;
    view_menus.linked_pdf = [](App& app, DocumentTab& tab) {
        files::follow_requested_link(app, tab.linked_pdf);
    };
    // The record the option parser hands back is this application's.
    run_guarded_command = [](settings::App& app, std::string_view id) {
        commands::run_guarded(static_cast<App&>(app), id);
    };
    take_edit_effects = [](App& app, std::uint64_t document) {
        const engine::OpenDocument* doc = app.engine.find(document);
        if (doc == nullptr || doc->script_report.empty()) return;
        js::apply_script_effects(app, document, app.engine.take_script_report(document));
    };
    // The stored settings are read over these: a style they hold replaces its tool's default, and
    // a fresh start draws with the defaults and signs with the login name.
    take_comment_settings(settings::CommentSettings::defaults());
}

App::~App() {
    // The worker holds nothing of the state, only its queue; stopping drops what is still
    // queued so nothing is opened for a window that is gone.
    if (opening.open_worker)
        opening.open_worker->stop();
}

const engine::OpenDocument* AppCore::current_document() const {
    if (!active_tab || *active_tab >= tabs.size()) return nullptr;
    return engine.find(tabs[*active_tab].document_id);
}

void AppCore::switch_theme(theme::ThemeMode mode) {
    settings::App::set_theme(mode);
    if (!theme.apply_theme) {
        theme.dark = mode == theme::ThemeMode::Dark;
        return;
    }
    const bool effective = theme::effective_dark(mode, theme.platform_dark);
    if (effective != theme.dark) {
        theme.dark = effective;
        theme.apply_theme(theme.dark);
    }
}

void AppCore::wait_for_work(const WaitCard& card,
                            const std::function<void(WaitProgress&)>& work) {
    if (run_waiting) {
        run_waiting(card, work);
        return;
    }
    WaitProgress progress;
    work(progress);
}

void AppCore::set_status(std::string text) {
    const widgets::StatusKind kind = widgets::status_kind_of(text);
    set_status(std::move(text), kind);
}

void AppCore::set_status(std::string text, widgets::StatusKind kind) {
    widgets::remember_status(status_history, text, kind);
    status_text = std::move(text);
    status_since = 0;
    status_kind = kind;
    status_is_summary = false;
    const engine::OpenDocument* shown = current_document();
    status_document = shown != nullptr ? std::optional(shown->id) : std::nullopt;
}

void AppCore::end_standing_error() {
    if (status_kind == widgets::StatusKind::Error && !status_is_summary) status_text.reset();
}

void AppCore::drop_error_of_other_document() {
    if (!status_text || status_kind != widgets::StatusKind::Error || status_is_summary) return;
    const engine::OpenDocument* shown = current_document();
    const std::optional<std::uint64_t> now =
        shown != nullptr ? std::optional(shown->id) : std::nullopt;
    if (now != status_document) status_text.reset();
}

void AppCore::set_job_summary(std::string text) {
    set_status(std::move(text));
    status_is_summary = true;
}

void AppCore::set_job_summary_with(
    std::string_view message,
    const std::vector<std::pair<std::string, std::string>>& placeholders) {
    set_status_with(message, placeholders);
    status_is_summary = true;
}

bool AppCore::show_job_progress(std::string text) {
    // The summary's display time ends by the status line clearing the message.
    if (status_is_summary && status_text)
        return false;
    // Progress is no message to look up later: it stays out of the history.
    if (status_text != text) {
        status_text = std::move(text);
        status_since = 0;
        status_kind = widgets::StatusKind::Information;
        status_is_summary = false;
    }
    return true;
}

void AppCore::begin_job_status() {
    status_text.reset();
    status_is_summary = false;
}

void AppCore::set_status_error(engine::Error error) {
    set_status(error.to_string(), widgets::StatusKind::Error);
}

void AppCore::set_status_with(
    std::string_view message,
    const std::vector<std::pair<std::string, std::string>>& placeholders) {
    std::vector<i18n::Placeholder> pairs;
    pairs.reserve(placeholders.size());
    for (const auto& [name, value] : placeholders) pairs.emplace_back(name, value);
    // The English words decide, whatever the language shown and the names filled in.
    set_status(i18n::fill_placeholders(i18n::tr(message), pairs), widgets::status_kind_of(message));
}

namespace {

// A field value typed and not yet left, when leaving the field would change it. The field list
// the view last read is that of the document as shown; until it is read, the value the editor
// opened with stands for the field's.
bool field_value_being_typed(const canvas::TabView& view, const engine::OpenDocument& doc) {
    const std::optional<canvas::FieldEditorText>& editor = view.field_editor.editor;
    if (!editor) return false;
    if (view.form_fields && view.form_fields_revision == doc.revision())
        return canvas::value_change_for_field(*editor, *view.form_fields).has_value();
    return editor->text != editor->opened;
}

}  // namespace

bool AppCore::tab_has_unsaved_changes(std::size_t tab) const {
    if (tab >= tabs.size()) return false;
    const engine::OpenDocument* doc = engine.find(tabs[tab].document_id);
    if (doc == nullptr) return false;
    // A paragraph retyped on the page and not committed yet is unsaved work too, and so are an
    // edit still being made on a worker, a gesture's edit not applied yet and Fill & Sign text
    // still being typed.
    const canvas::TabView* view = canvas::find_tab_view(*this, tabs[tab].document_id);
    if (doc->modified || doc->being_changed) return true;
    if (view == nullptr) return false;
    return edit_text::edit_changed(view->text_edit) || view->tab.pending_operation ||
           canvas::open_box_undrawable(view->tab.tools.text_boxes) ||
           field_value_being_typed(*view, *doc) ||
           (view->fill_text && !base::trim_white_space(view->fill_text->text).empty());
}

bool AppCore::any_unsaved_changes() const {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tab_has_unsaved_changes(i)) return true;
    }
    return false;
}

std::optional<std::string> AppCore::tab_title(std::size_t tab) const {
    if (tab >= tabs.size()) return std::nullopt;
    const engine::OpenDocument* doc = engine.find(tabs[tab].document_id);
    if (doc == nullptr) return std::nullopt;
    const canvas::TabView* view = canvas::find_tab_view(*this, tabs[tab].document_id);
    const SnapshotSource* snapshot = view != nullptr && view->tab.snapshot ? &*view->tab.snapshot : nullptr;
    return tab_title_for(engine::document_title(*doc), doc->name, snapshot);
}

void AppCore::open_url(std::string_view address) {
    last_opened_url = std::string(address);
    if (auto opened = open_web_address(address); !opened)
        set_status_with("Couldn't open {name}: {e}",
                        {{"name", last_opened_url}, {"e", opened.error().to_string()}});
}

void AppCore::open_path(const std::string& path, std::optional<std::string> then_command) {
    files::open_file(*this, path, std::move(then_command));
}

std::uint64_t AppCore::install_document(engine::OpenDocument document) {
    settings::OpenDocument mirror;
    mirror.path = document.path;
    mirror.display_name = document.name;
    mirror.password_protected = document.password.has_value();
    const std::uint64_t pages = document.page_count();
    const std::uint64_t id = engine.add(std::move(document));
    // Every document arrives drawn as the reading colours setting asks, not only the ones open
    // when it was last changed.
    engine.set_reading_colors(id, prefs::render_colors(settings.reading_colors));
    mirror.id = id;
    documents.push_back(std::move(mirror));
    settings::DocumentTab tab;
    tab.document_id = id;
    tab.page_count = std::max<std::uint64_t>(pages, 1);
    tabs.push_back(std::move(tab));
    active_tab = tabs.size() - 1;
    return id;
}

std::expected<std::uint64_t, std::string> AppCore::finish_open(const std::string& name,
                                                           cos::SharedBuffer bytes, bool) {
    auto opened = engine::Engine::open(engine.open_options(), name, std::nullopt, std::move(bytes),
                                       std::nullopt);
    if (!opened) return std::unexpected(opened.error().to_string());
    return install_document(std::move(*opened));
}

void AppCore::close_tab(std::size_t tab) {
    if (tab >= tabs.size()) return;
    const std::uint64_t id = tabs[tab].document_id;
    // The document being saved stays open until the save ended, which takes its bytes for it.
    const auto showing = std::ranges::count_if(
        tabs, [id](const settings::DocumentTab& t) { return t.document_id == id; });
    if (showing == 1 && files::save_running_of(*this, id)) {
        set_status(*files::save_refusal(*this));
        return;
    }
    // Nor while an edit of it is made on a worker: closing would lose it unasked.
    if (const engine::OpenDocument* doc = engine.find(id);
        showing == 1 && doc != nullptr && editing::edit_running_of(*this, id)) {
        set_status_with("Wait for the change of {name} to end", {{"name", doc->name}});
        return;
    }
    if (const engine::OpenDocument* doc = engine.find(id); doc != nullptr && doc->path) {
        if (file_state.closed_tabs.size() >= files::kMaxClosedTabs)
            file_state.closed_tabs.pop_front();
        file_state.closed_tabs.push_back(*doc->path);
    }
    tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(tab));
    // Another tab may show the same document: it stays open for that one.
    const bool still_shown = std::ranges::any_of(
        tabs, [id](const settings::DocumentTab& t) { return t.document_id == id; });
    if (!still_shown) {
        file_state.forget(id);
        if (recovery) settings::recovery::discard_snapshot(*recovery, id);
        std::erase_if(documents, [id](const settings::OpenDocument& d) { return d.id == id; });
        tab_views.erase(id);
        engine.close(id);
    }
    if (tabs.empty()) {
        active_tab.reset();
    } else if (active_tab && tab < *active_tab) {
        // A tab left of the shown one went: the same document stays shown.
        --*active_tab;
    } else if (active_tab && *active_tab >= tabs.size()) {
        active_tab = tabs.size() - 1;
    }
}

std::string App::settings_json() const {
    return settings::settings_json(*this);
}

bool App::form_editing_active() const {
    const bool form_group_shown = settings.docking_left_open && tool_group == "form";
    const bool field_tool = quick_tool.kind == settings::QuickTool::Kind::AddField;
    return (form_group_shown || field_tool) && !form_preview;
}

}  // namespace folionix::ui
