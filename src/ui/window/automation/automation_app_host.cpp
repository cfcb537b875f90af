/*
 * Turns the application's state into JSON records for automation calls, and carries out their
 * commands, options, file opening and quit requests on the same App. The free functions read a
 * const App and build the records; AppHost merges in the test probes when they are on, keeps a
 * copy of the state where one was asked for, and makes the calls that change something. Much of
 * the current tab's record comes from its canvas view, found by document id, and falls back to the
 * stored tab, to null or to empty values while no view exists. Page numbers in that record go out
 * 1-based from 0-based storage, while tab and combine indexes stay 0-based.
 */
#include "ui/window/automation/automation_app_host.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "engine/commands/command_registry.hpp"
#include "settings/docking_json.hpp"
#include "settings/enums.hpp"
#include "settings/open_dialog.hpp"
#include "settings/option_parser.hpp"
#include "ui/automation/params.hpp"
#include "ui/canvas/render_state.hpp"
#include "ui/automation/printed_names.hpp"
#include "ui/automation/test_probes.hpp"
#include "ui/canvas/canvas_report.hpp"
#include "ui/files/same_path.hpp"
#include "ui/combine/automation_views.hpp"
#include "ui/window/app.hpp"
#include "ui/window/editing/edit_worker.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/commands/save_wait.hpp"
#include "ui/window/files/save_job.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/prefs/session_settings.hpp"
#include "ui/window/frame/frame_steps.hpp"
#include "ui/window/frame/job_cards.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/panel_ops.hpp"

namespace folionix::ui::control {
namespace {

// The commands that press the Cancel of the card the document waits for: a save's, and an
// edit's made on a worker.
constexpr const char* kSaveCancel = "save.cancel";
constexpr const char* kEditCancel = "edit.cancel";

// A missing text becomes JSON null, so a reader can tell it from an empty string and the key is
// still present.
Json optional_text(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

// Checks the index against the tab count before using it, so an active index past the end counts
// as no document instead of reading outside the vector.
std::optional<std::uint64_t> active_document(const App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size())
        return std::nullopt;
    return app.tabs[*app.active_tab].document_id;
}

// The array holds two corners, not a corner and a size: a box 100 wide and 50 high at (10, 20)
// gives [10, 20, 110, 70].
Json rect_json(float x0, float y0, float x1, float y1) {
    return Json::array({float_json(x0), float_json(y0), float_json(x1), float_json(y1)});
}

// The pages in view in the last frame, 1-based, with their rectangles on screen.
Json pages_on_screen(const canvas::TabView& view) {
    Json pages = Json::array();
    // The map is keyed by the 0-based page, so key 0 is reported as page 1.
    for (const auto& [page, rect] : view.tab.page_rects) {
        Json entry = Json::object();
        entry["page"] = page + 1;
        entry["rect"] = rect_json(rect.min.x, rect.min.y, rect.max.x, rect.max.y);
        pages.push_back(std::move(entry));
    }
    return pages;
}

// Accepts a null view and then reports a default-made CacheStats, so the record has the same keys
// whether or not the tab has been drawn.
Json raster_memory(const canvas::TabView* view) {
    const ui::CacheStats stats = view != nullptr ? view->tab.cache_stats() : ui::CacheStats{};
    Json memory = Json::object();
    memory["page_bytes"] = stats.page_bytes;
    memory["page_count"] = stats.page_count;
    memory["pending_requests"] = stats.pending_requests;
    memory["thumbnail_bytes"] = stats.thumbnail_bytes;
    memory["thumbnail_count"] = stats.thumbnail_count;
    memory["thumbnail_demand"] = stats.thumbnail_demand;
    memory["tile_bytes"] = stats.tile_bytes;
    memory["tile_count"] = stats.tile_count;
    return memory;
}

ViewFit fit_of(ui::FitMode mode) {
    switch (mode) {
    case ui::FitMode::FitWidth: return ViewFit::Width;
    case ui::FitMode::FitPage: return ViewFit::Page;
    case ui::FitMode::FitHeight: return ViewFit::Height;
    // Leaves the switch instead of returning, so a zoom set by hand ends at the None below, as
    // would a value outside the enum.
    case ui::FitMode::Manual: break;
    }
    return ViewFit::None;
}

// The current tab. Before its view exists the stored record stands in.
Json active_record(const App& app, const settings::DocumentTab& tab) {
    const canvas::TabView* view = canvas::find_tab_view(app, tab.document_id);
    Json active = Json::object();
    active["auto_scrolling"] = false;
    active["comment_composer_open"] =
        view != nullptr && view->tab.tools.comments.composer.has_value();
    active["doc"] = tab.document_id;
    active["find_open"] = tab.find.has_value() && tab.find->open;
    // With no view there is no fit mode to translate, and the record then says Width, not None.
    active["fit"] = printed_name(view != nullptr ? fit_of(view->tab.fit_mode) : ViewFit::Width);
    active["grid_zoom"] = float_json(view != nullptr ? view->tab.grid_zoom : tab.grid_zoom);
    active["layout"] = printed_name(tab.two_page ? PageSpread::TwoUp : PageSpread::Single);
    active["organize"] = tab.organize;
    active["page"] = tab.current_page + 1;
    Json errors = Json::array();
    if (view != nullptr) {
        // The list is empty without a view, so no errors here can also mean that nothing has been
        // drawn yet.
        for (const auto& [page, message] : view->tab.render_error_list()) {
            Json entry = Json::object();
            entry["error"] = message;
            entry["page"] = page + 1;
            errors.push_back(std::move(entry));
        }
    }
    active["page_errors"] = std::move(errors);
    active["pages_on_screen"] = view != nullptr ? pages_on_screen(*view) : Json::array();
    active["raster_memory"] = raster_memory(view);
    // The pair holds the page first and the comment's index on it second, both 0-based: (2, 0) is
    // reported as page 3, index 1.
    if (tab.selected_comment) {
        Json comment = Json::object();
        comment["index"] = tab.selected_comment->second + 1;
        comment["page"] = tab.selected_comment->first + 1;
        active["selected_comment"] = std::move(comment);
    } else {
        active["selected_comment"] = nullptr;
    }
    Json selected = Json::array();
    for (std::uint64_t page : tab.selection)  // a set: ascending
        selected.push_back(page + 1);
    active["selected_pages"] = std::move(selected);
    // The view's rectangle is used only after a first layout. Until then four zeros stand in, so
    // the key keeps its array shape.
    if (view != nullptr && view->tab.has_laid_out) {
        const canvas::ScreenRect& r = view->tab.view_rect;
        active["viewport"] = rect_json(r.min.x, r.min.y, r.max.x, r.max.y);
    } else {
        active["viewport"] = rect_json(0, 0, 0, 0);
    }
    const float zoom = view != nullptr ? view->tab.zoom : tab.zoom;
    // Rounded to a whole percent after scaling, so a zoom of 1.256 becomes 125.6 and is reported
    // as 126. The live view's zoom wins over the stored one.
    active["zoom_percent"] = float_json(std::round(zoom * 100.0f));
    return active;
}

// The tests' probes of the current tab: the page view's tools, the field being filled, the
// current page's picture and the organise grid's large images.
Json active_probes(const App& app, const settings::DocumentTab& tab) {
    const canvas::TabView* view = canvas::find_tab_view(app, tab.document_id);
    Json active = Json::object();
    // The annotations are handed over as a plain pointer that the view goes on owning. It can be
    // null while the view exists, as comments() below also allows for.
    active["canvas"] = view != nullptr ? canvas::canvas_report(view->tab, view->annotations.get())
                                       : Json(nullptr);
    // Set to null first and replaced only when an editor is open, so the key is there in both
    // cases.
    active["field_editor"] = nullptr;
    if (view != nullptr && view->field_editor.editor) {
        Json editor = Json::object();
        editor["field"] = view->field_editor.editor->full_name;
        editor["text"] = view->field_editor.editor->text;
        active["field_editor"] = std::move(editor);
    }
    // None yet, being drawn, drawn (with its size) or failed.
    active["page_state"] = page_state_text(app, tab.document_id, tab.current_page);
    // Stays 0 when there is no view or no grid image, so it has to be read together with
    // grid_count.
    std::uint64_t widest = 0;
    if (view != nullptr) {
        for (const auto& [page, render] : view->tab.grid_renders)
            widest = std::max<std::uint64_t>(widest, render.pixel_width);
    }
    Json memory = Json::object();
    memory["grid_count"] = view != nullptr ? view->tab.grid_renders.size() : 0;
    memory["grid_widest"] = widest;
    active["raster_memory"] = std::move(memory);
    return active;
}

// The card the progress record describes, and the command that presses its Cancel, where one
// does: the card of the job the document waits for (a save, else an edit made on a worker)
// comes first, as the window draws it.
struct ShownCard {
    toasts::ShownCard card;
    // Points at one of the two command constants above and so never needs freeing. Null means that
    // no command presses this card's Cancel.
    const char* cancel = nullptr;
};

// Works in two steps: first it picks the held job, a save before an edit, and notes the matching
// cancel command; then it lets shown_job_card choose among the held job, exports, tool records and
// the overlay. Both snapshots call it, so the progress record and its probe follow the same
// choice.
std::optional<ShownCard> shown_card(const App& app) {
    const std::optional<files::ShownSave> saving = files::shown_save(app);
    std::optional<toasts::ToastJob> held = toasts::save_toast(saving);
    const char* held_cancel = held ? kSaveCancel : nullptr;
    // An edit is looked at only when no save gave a card. With both running, the cancel command is
    // therefore the save's.
    if (!held) {
        held = toasts::edit_toast(editing::running_edit_title(app),
                                  editing::running_edit_fraction(app));
        if (held) held_cancel = kEditCancel;
    }
    auto card = toasts::shown_job_card(app.exports, app.tool_records, app.progress_overlay,
                                       std::move(held));
    // The cancel command is kept only if the chosen card has the Save source and can be cancelled.
    // The source is tested because another job's card may have been chosen, and the held job's
    // command would then stop the wrong work. An edit's command passes through the same test.
    if (!card) return std::nullopt;
    const char* cancel =
        card->source == toasts::CardJob::Save && card->job.cancellable ? held_cancel : nullptr;
    return ShownCard{std::move(*card), cancel};
}

// The combine-files workspace: its files, selection, expanded cards, preview and thumbnails.
Json combine_record(const App& app) {
    const combine::CombineState& state = app.combine;
    Json combine = Json::object();
    Json files = Json::array();
    // Files go out by name in list order, and that order gives meaning to the indexes under
    // "selected".
    for (const combine::CombineEntry& entry : state.files) files.push_back(entry.name);
    Json expanded = Json::array();
    // The helper returns indexes into state.files, which are turned into names here, unlike the
    // selection below, which stays as indexes.
    for (const std::size_t i : control::combine_expanded_items(state))
        expanded.push_back(state.files[i].name);
    combine["expanded"] = std::move(expanded);
    combine["files"] = std::move(files);
    if (const auto preview = control::combine_preview_state(state)) {
        combine["preview"] = Json{{"file", preview->name}, {"page", preview->page},
                                  {"render", preview->state}};
    } else {
        combine["preview"] = nullptr;
    }
    Json selected = Json::array();
    // These are 0-based positions in "files": with the first and third files selected the array is
    // [0, 2].
    for (const std::size_t i : combine::selected_indices(state)) selected.push_back(i);
    combine["selected"] = std::move(selected);
    combine["showing"] = files::combine_showing(app);
    Json thumbnails = Json::array();
    for (const auto& thumbnail : control::combine_thumbnail_states(state))
        thumbnails.push_back(thumbnail);
    combine["thumbnails"] = std::move(thumbnails);
    combine["view"] = app.settings.combine_list_view ? "list" : "grid";
    combine["zoom"] = float_json(app.settings.combine_zoom);
    return combine;
}

}  // namespace

// The tab index must be in range and its document must still be known to the engine, because the
// found pointer is used without a test. tab_entries checks both before it calls this.
Json tab_entry(const App& app, std::size_t tab) {
    const engine::OpenDocument* doc = app.engine.find(app.tabs[tab].document_id);
    Json entry = Json::object();
    entry["tab"] = tab;
    entry["doc"] = app.tabs[tab].document_id;
    entry["name"] = doc->name;
    entry["path"] = optional_text(doc->path);
    entry["pages"] = doc->page_count();
    entry["dirty"] = doc->modified;
    // Both halves are needed: with no active tab the index must not be read, and each entry then
    // says false.
    entry["active"] = app.active_tab && *app.active_tab == tab;
    return entry;
}

Json tab_entries(const App& app) {
    Json entries = Json::array();
    // Skipped tabs do not renumber the others. If the second of three tabs has lost its document,
    // the entries carry tab 0 and tab 2, which still match app.tabs.
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        if (app.engine.find(app.tabs[i].document_id) != nullptr) {
            entries.push_back(tab_entry(app, i));
        }
    }
    return entries;
}

std::string page_state_text(const App& app, std::uint64_t document, std::uint64_t page) {
    const canvas::TabView* view = canvas::find_tab_view(app, document);
    // A document without a view gives the literal "None", so callers get a text in either case.
    // The page passed in is 0-based.
    return view == nullptr ? "None" : debug_print(canvas::render_state(view->tab, page));
}

// Tries the outcomes in order: a new tab or a password prompt, a file already shown, a file still
// being opened, then failure. The order matters because the status text is consulted only at the
// end, where an older notice cannot hide a successful opening.
Reply open_reply(const App& app, std::size_t tabs_before, const std::string& path) {
    if (app.tabs.size() > tabs_before || app.prompts.open_password_prompt) {
        Json reply = Json::object();
        reply["open"] = path;
        reply["password_prompt"] = app.prompts.open_password_prompt.has_value();
        return reply;
    }
    // A file already open: its tab was brought to the front.
    if (const engine::OpenDocument* shown = app.current_document();
        shown != nullptr && shown->path && files::same_path(*shown->path, path)) {
        Json reply = Json::object();
        reply["open"] = path;
        reply["existing"] = true;
        return reply;
    }
    // Reached when the call added no tab, asked for no password and left another document in
    // front. A match here means the opening is still under way, so the reply says accepted and the
    // caller has to look at the state again later.
    for (const PendingOpen& pending : app.opening.pending_opens) {
        if (pending.path && files::same_path(*pending.path, path)) {
            Json reply = Json::object();
            reply["accepted"] = path;
            reply["pending"] = true;
            return reply;
        }
    }
    // The current status text serves as the error message, and the general text below is used only
    // when there is none.
    if (app.status_text)
        return std::unexpected(*app.status_text);
    return std::unexpected(fmt::format("couldn't open {}", path));
}

Json state_snapshot(const App& app) {
    // nlohmann's objects are sorted maps, so the keys come out in byte order whatever the order
    // they are set in here.
    Json state = Json::object();
    // "active" needs an index inside the tab list, while "home" below asks only whether an index
    // is set, so the two are separate tests.
    const bool has_tab = app.active_tab && *app.active_tab < app.tabs.size();
    state["active"] = has_tab ? active_record(app, app.tabs[*app.active_tab]) : Json(nullptr);
    state["close_prompt"] = app.prompts.save_prompt.has_value();
    state["combine"] = combine_record(app);
    state["default_mode"] = settings::spelling(app.settings.default_mode);
    // The dialog is printed only while open; a closed one gives null, whatever it still holds.
    state["dialog"] =
        app.dialog.is_open() ? Json(settings::print_dialog(app.dialog)) : Json(nullptr);
    state["docking"] = settings::docking::to_value(app.settings.docking);
    state["documents"] = tab_entries(app);
    state["home"] = !app.active_tab.has_value();
    state["language"] = app.settings.language;
    // A closed panel says nothing of the tool group it would show.
    state["left_panel"] = app.settings.docking_left_open
                              ? Json(printed_name(LeftPanel{app.tool_group}))
                              : Json(nullptr);
    state["mode"] = workspace_mode_name(static_cast<std::uint8_t>(app.mode));
    state["notice"] = optional_text(app.status_text);
    state["palette_open"] = app.palette_open;
    state["password_prompt"] = app.prompts.open_password_prompt.has_value();
    Json pending = Json::array();
    for (const PendingOpen& open : app.opening.pending_opens) {
        Json entry = Json::object();
        entry["name"] = open.name;
        entry["path"] = optional_text(open.path);
        entry["token"] = open.request;
        pending.push_back(std::move(entry));
    }
    state["pending_opens"] = std::move(pending);
    // What the progress card shows, with the share done as the job last reported it.
    state["progress"] = nullptr;
    // Carries only the share and the title. Whether the card can be cancelled, and by which
    // command, goes into the probes.
    if (const std::optional<ShownCard> shown = shown_card(app)) {
        Json progress = Json::object();
        progress["fraction"] = shown->card.job.fraction;
        progress["label"] = shown->card.job.title;
        state["progress"] = std::move(progress);
    }
    state["quick_tool"] = quick_tool_id(app.quick_tool);
    state["right_panel"] =
        app.settings.docking_right
            ? Json(side_panel_name(static_cast<std::uint8_t>(*app.settings.docking_right)))
            : Json(nullptr);
    state["theme"] = printed_name(app.theme.dark ? EffectiveTheme::Dark : EffectiveTheme::Light);
    state["theme_preference"] = settings::spelling(app.settings.theme);
    state["tools_side"] =
        settings::docking::tools_panel_side(app.settings.docking) ? "right" : "left";
    return state;
}

// Unlike the state above, "active", "busy" and "progress" are left out altogether when there is
// nothing to report, so a reader must test for the key and not for null.
Json probe_snapshot(const App& app) {
    Json probes = Json::object();
    if (app.active_tab && *app.active_tab < app.tabs.size())
        probes["active"] = active_probes(app, app.tabs[*app.active_tab]);
    // The running save: how long it has run and how far it is, as a waiting window reports it.
    if (const std::optional<files::ShownSave> saving = files::shown_save(app)) {
        Json busy = Json::object();
        busy["job"] = "save";
        busy["seconds"] = saving->seconds;
        busy["stopping"] = saving->stopping;
        busy["fraction"] = saving->fraction;
        probes["busy"] = std::move(busy);
    }
    // The installed fallback faces are read only once a drawn text needs one.
    static constexpr const char* fallback_stages[] = {"not needed", "reading", "read",
                                                      "installed"};
    // The stage is used as an index into four texts, so it is capped at 3: stages 0 to 2 pick
    // their own text, and 3 or more reads "installed".
    probes["interface_fallbacks"] =
        fallback_stages[std::min<std::size_t>(app.theme.installed_fallbacks, 3)];
    probes["missing_glyph_drawn"] = app.theme.drew_missing_glyph;
    probes["notice_error"] = app.status_kind == widgets::StatusKind::Error;
    // The status line's history, oldest first, as its list shows it (newest at the top).
    Json history = Json::array();
    for (const widgets::StatusEntry& entry : app.status_history) {
        Json item = Json::object();
        item["error"] = entry.kind == widgets::StatusKind::Error;
        item["text"] = entry.text;
        history.push_back(std::move(item));
    }
    probes["notice_history"] = std::move(history);
    // A page change's scripts running beside the window, their changes not taken in yet.
    probes["page_scripts_running"] = app.page_scripts != nullptr;
    // `cancel` names the command that presses the card's Cancel, where one does.
    if (const std::optional<ShownCard> shown = shown_card(app)) {
        Json progress = Json::object();
        progress["cancellable"] = shown->card.job.cancellable;
        progress["cancel"] = shown->cancel != nullptr ? Json(shown->cancel) : Json(nullptr);
        probes["progress"] = std::move(progress);
    }
    Json frame_record = Json::object();
    // True only when a custom frame exists and the setting for the system title bar is off; either
    // one alone is not enough.
    frame_record["own_frame"] = app.custom_frame.has_value() && !app.settings.system_title_bar;
    frame_record["maximised"] = app.window_frame.maximised;
    probes["window_frame"] = std::move(frame_record);
    return probes;
}

Json AppHost::state_snapshot() {
    // The namespace is spelled out because the member of the same name hides the free function
    // inside this class.
    Json state = control::state_snapshot(app_);
    // Merged before the copy below is taken, so the remembered state holds the same probes as the
    // answer.
    if (test_probes_on()) merge_probes(state, probe_snapshot(app_));
    if (remembered_) *remembered_ = state;
    return state;
}

// Gives null in three cases: no active document, no view for it yet, or a view whose annotations
// have not been set. The view pointer is tested before its annotations are read.
Json AppHost::comments() {
    const auto document = active_document(app_);
    const canvas::TabView* view = document ? canvas::find_tab_view(app_, *document) : nullptr;
    if (view == nullptr || view->annotations == nullptr) return nullptr;
    return canvas::comments_report(*view->annotations);
}

WindowMetrics AppHost::window() {
    // Dear ImGui's GetIO needs a current context, so before one exists default metrics are
    // returned instead of calling it.
    if (GImGui == nullptr)
        return {};
    const ImGuiIO& io = ImGui::GetIO();
    // The size is in ImGui's display units, and only the horizontal framebuffer scale is reported.
    return {io.DisplaySize.x, io.DisplaySize.y, io.DisplayFramebufferScale.x};
}

Json AppHost::list_commands() {
    // Looked up once, so each command's availability is judged against the same document, or
    // against none.
    const auto document = active_document(app_);
    Json commands = Json::array();
    for (const engine::CommandSpec& spec : engine::COMMANDS) {
        Json entry = Json::object();
        entry["id"] = spec.id;
        entry["label"] = spec.label;
        entry["menu"] = spec.group ? Json(std::string(*spec.group)) : Json(nullptr);
        entry["shortcut"] =
            spec.shortcut ? Json(engine::shortcut_text(*spec.shortcut)) : Json(nullptr);
        entry["enabled"] = spec.is_available(app_.engine, document);
        commands.push_back(std::move(entry));
    }
    // This entry is added by hand after the registry's commands. It has "params" but no "menu" or
    // "shortcut", so not every entry in the list has the same keys.
    Json dock = Json::object();
    dock["id"] = "ui.dock";
    dock["label"] = "Arrange Panel";
    dock["enabled"] = true;
    dock["params"] =
        "action, or operation/panel; move: target/zone/before; float/moveFloating: rect; "
        "resizeSplit: path/size; setStackOpen: open; resizeStack: height";
    commands.push_back(std::move(dock));
    Json reply = Json::object();
    reply["commands"] = std::move(commands);
    return reply;
}

// The checks run from special to general: the two cancel commands and the script stop are answered
// by id first, then a running save may refuse the command, then unknown ids and disabled commands
// are turned away. Only an id that passes them all reaches the executor.
Reply AppHost::run_command(std::string_view id) {
    // The running save's Cancel, as its card offers it.
    if (id == kSaveCancel) {
        // Handled ahead of the save check below, since this command must get through while a save
        // is running. A false result means there was nothing to cancel and becomes an error.
        if (!files::cancel_save(app_)) return std::unexpected(std::string("no save runs"));
        Json reply = Json::object();
        reply["ran"] = id;
        return reply;
    }
    // The Cancel of the card of an edit made on a worker, with what the card's button does: the
    // document unchanged and the paragraph given back.
    if (id == kEditCancel) {
        if (!editing::cancel_running_edit(app_))
            return std::unexpected(std::string("no edit runs"));
        Json reply = Json::object();
        reply["ran"] = id;
        return reply;
    }
    // While a script runs its card answers this; with none running there is nothing to stop.
    if (id == "script.stop") return std::unexpected(std::string("no script runs"));
    const engine::CommandSpec* spec = engine::find_command(id);
    if (spec != nullptr) {
        // Refuses only when the running save belongs to the active document and the command is one
        // that waits for saves. Other commands, and work on another document, go on to the checks
        // below.
        if (const std::optional<std::uint64_t> document = active_document(app_);
            document && files::save_running_of(app_, *document) && commands::waits_for_save(*spec))
            return std::unexpected(*files::save_refusal(app_));
    }
    // From here on the spec is known to exist, which the availability test relies on when it
    // dereferences it.
    if (spec == nullptr) {
        return std::unexpected(
            fmt::format("unknown command {} (see ui.commands)", debug_quoted(id)));
    }
    // Without the command executor nothing can run a command, which is the same as unavailable.
    // The shown combine workspace answers undo and redo from its own history, and a shape
    // being placed on the page lets Undo take back its last vertex.
    const bool window_history =
        id == "edit.undo" || (files::combine_showing(app_) && id == "edit.redo");
    // The window's own test is asked for undo at all times, but for redo only while the combine
    // workspace shows. On a page, edit.redo is therefore judged by the engine and the active
    // document alone.
    const bool available = window_history ? commands::is_enabled(app_, *spec)
                                           : spec->is_available(app_.engine, active_document(app_));
    if (!available || !app_.run_command) {
        return std::unexpected(fmt::format("{} is disabled right now", id));
    }
    // The reply after this says that the command was handed to the executor; nothing the call
    // returns is looked at.
    app_.run_command(app_, id);
    Json reply = Json::object();
    reply["ran"] = id;
    return reply;
}

Reply AppHost::apply_panel_op(bool reset, const Json& params) {
    return docking::apply_panel_op(app_, reset, params);
}

Reply AppHost::set_option(std::string_view name, std::string_view value) {
    // A name or value that does not parse returns the parser's message here, before the session is
    // touched.
    auto applied = settings::parse_option(app_, name, value);
    if (!applied)
        return std::unexpected(std::move(applied.error()));
    // The date options change the stored record; the session that stamps dates follows it.
    prefs::session_from_settings(app_.settings, app_.engine);
    Json reply = Json::object();
    reply["set"] = name;
    reply["value"] = value;
    return reply;
}

Reply AppHost::open(std::string_view path) {
    // Must be taken before open_path runs, because open_reply recognises a new tab by the count
    // having grown past this number.
    const std::size_t before = app_.tabs.size();
    const std::string text(path);
    app_.open_path(text);
    return open_reply(app_, before, text);
}

bool AppHost::request_quit() {
    // The request is made first and then tried at once. The result is the quitting flag after both
    // steps, so false means that the application is not quitting yet. The repaint is asked for
    // either way, so that the window draws what the request changed.
    ui::commands::request_quit(app_);
    close_if_allowed(app_, commands_);
    commands_.repaint = true;
    return app_.quitting;
}

void AppHost::request_inner_size(float width, float height) {
    // GLFW returns the window whose context is current on the calling thread. With none current
    // the request is dropped without a report.
    if (GLFWwindow* window = glfwGetCurrentContext()) {
        // GLFW takes whole numbers, so the sizes are rounded to the nearest, halves away from
        // zero: 800.5 by 600.4 asks for 801 by 600.
        glfwSetWindowSize(window, static_cast<int>(std::lround(width)),
                          static_cast<int>(std::lround(height)));
    }
}

}  // namespace folionix::ui::control
