#include "ui/window/commands/executor.hpp"

#include <exception>
#include <string>

#include "engine/commands/command_registry.hpp"
#include "engine/commands/tools_catalogue.hpp"
#include "engine/document/document_facts.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "log/log.hpp"
#include "ui/commands/command_rules.hpp"
#include "ui/tools/tool_lookup.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/commands/save_wait.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/native/file_pickers.hpp"

namespace folionix::ui::commands {

namespace {

std::optional<std::uint64_t> active_document(const App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return std::nullopt;
    return app.tabs[*app.active_tab].document_id;
}

void show_refusal(App& app, const engine::CommandSpec& spec) {
    app.set_status(refusal_text(app, spec));
}

// A document tool clicked on Home: asks for the one document the command is to run on, opens it
// and runs the command on it once it is shown. The label's ellipsis (a dialog follows) has no
// place in the dialog's own title.
void pick_document_for(App& app, const engine::CommandSpec& spec) {
    app.opening.open_started = true;
    std::string title(i18n::tr(spec.label));
    while (title.ends_with("\u2026")) title.resize(title.size() - std::string_view("\u2026").size());
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenOne;
    request.title = std::move(title);
    // "PDF" is the format's name in every language.
    request.filters = {
        {"PDF", {"pdf"}},
        {std::string(i18n::tr("Images and text (converted to PDF)")),
         {"png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx", "txt", "text"}},
    };
    std::string then(spec.id);
    start_picker(app, std::move(request), jobs::DocumentKey{},
                 [then](AppCore& target, jobs::PickedPaths paths) {
                     if (const std::filesystem::path* first = jobs::first_path(paths))
                         target.open_path(first->string(), then);
                 });
}

bool execute_family(App& app, std::string_view id, const std::vector<std::uint64_t>& targets) {
    bool outcome = true;
    if (run_view_panel_command(app, id, outcome)) return outcome;
    for (const CommandFamily family : app.command_families) {
        if (family(app, id)) return true;
    }
    if (run_page_command(app, app.page_dialogs, app.side_panels, id, targets)) return true;
    if (run_tool_command(app, id, targets)) return true;
    not_available_yet(app, id);
    return false;
}

}  // namespace

bool is_registered(std::string_view id) { return engine::find_command(id) != nullptr; }

std::string refusal_text(const App& app, const engine::CommandSpec& spec) {
    RefusalContext context;
    const settings::DocumentTab* tab = app.current_tab();
    context.has_tab = tab != nullptr;
    if (tab != nullptr) {
        const engine::OpenDocument* doc = app.engine.find(tab->document_id);
        if (doc != nullptr && doc->has_restrictions()) context.read_only_name = doc->name;
        if (doc != nullptr) context.may_modify = engine::can_modify(*doc);
    }
    // With a document open, an empty history is the reason, not a missing document.
    if (tab != nullptr && (spec.id == "view.previous_view" || spec.id == "view.next_view")) {
        return std::string(i18n::tr(spec.id == "view.previous_view"
                                        ? "There is no earlier view to go back to"
                                        : "There is no later view to go forward to"));
    }
    const Refusal refusal = refusal_for(spec.condition, context);
    if (refusal.placeholder.empty()) return std::string(i18n::tr(refusal.message));
    const std::string value =
        refusal.translate_value ? std::string(i18n::tr(refusal.value)) : refusal.value;
    return i18n::fill_placeholders(i18n::tr(refusal.message),
                                   {i18n::Placeholder(refusal.placeholder, value)});
}

bool is_enabled(const App& app, const engine::CommandSpec& spec) {
    using K = engine::CommandCondition::Kind;
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr && app.combine.open && app.combine.active &&
        (spec.condition.kind == K::CanUndo || spec.condition.kind == K::CanRedo)) {
        // The shown combine workspace keeps its own history; its unlock prompt holds it still.
        if (app.combine.unlock) return false;
        return spec.condition.kind == K::CanUndo ? !app.combine.undo.empty()
                                                 : !app.combine.redo.empty();
    }
    // The page view's own state is newer than the stored record, which it writes back only
    // after drawing: a layout command earlier in the same frame has already changed it.
    const canvas::TabView* view =
        tab != nullptr ? canvas::find_tab_view(app, tab->document_id) : nullptr;
    // Undo takes back a vertex of a shape being placed, with or without a change to undo.
    if (spec.id == "edit.undo" && view != nullptr &&
        canvas::placing_vertex_shape(view->tab.tools.comments))
        return true;
    if (!spec.is_available(app.engine, active_document(app))) return false;
    if (spec.id == "edit.copy") {
        // A shown page grid has no text selection to copy.
        if (tab == nullptr) return false;
        return view != nullptr ? !view->tab.organize_view : !tab->organize;
    }
    if (spec.condition.kind == K::TwoPageView) {
        if (tab == nullptr) return false;
        return view != nullptr ? view->tab.two_page : tab->two_page;
    }
    // A history step needs a view to go back or forward to.
    if (spec.id == "view.previous_view") return view != nullptr && !view->tab.back_history.empty();
    if (spec.id == "view.next_view") return view != nullptr && !view->tab.forward_history.empty();
    return true;
}

void not_available_yet(App& app, std::string_view id) {
    // Every registered command has a family (a test walks them all); one added without its
    // handler is answered as the catalogue answers an id that no tool names, never as done.
    app.set_status(engine::tools_catalogue::unknown_command_status(
        id, nullptr, [](std::string_view english) { return std::string(i18n::tr(english)); }));
    app.commands_run.emplace_back(id);
}

bool execute(App& app, std::string_view id) {
    const engine::CommandSpec* spec = engine::find_command(id);
    if (spec == nullptr) return false;
    app.end_standing_error();
    if (!is_enabled(app, *spec)) {
        show_refusal(app, *spec);
        return false;
    }
    // The document being saved shows meanwhile; what would change it waits for the save.
    if (const std::optional<std::uint64_t> document = active_document(app)) {
        const engine::OpenDocument* doc = app.engine.find(*document);
        if (doc != nullptr && doc->being_saved && waits_for_save(*spec)) {
            app.set_status(save_wait_text(doc->name));
            return false;
        }
    }
    std::vector<std::uint64_t> targets;
    if (const settings::DocumentTab* tab = app.current_tab()) {
        targets = target_pages(tab->selection, tab->current_page);
    }
    return execute_family(app, spec->id, targets);
}

bool run_guarded(App& app, std::string_view id) {
    return guarded(app, id, [&] { return execute(app, id); });
}

bool guarded(App& app, std::string_view id, const std::function<bool()>& action) {
    std::string message;
    try {
        return action();
    } catch (const std::exception& failure) {
        message = failure.what();
    } catch (...) {
        message = "unknown error";
    }
    if (message.empty()) message = "unknown error";
    log::error("commands", "command {} failed: {}", id, message);
    app.set_status_with(
        "That didn't work: an internal error stopped it ({m}). Your documents are unchanged.",
        {{"m", message}});
    return true;
}

void invoke(App& app, std::string_view id) {
    const engine::CommandSpec* spec = engine::find_command(id);
    const engine::ToolEntry* tool = find_tool(engine::tools_catalogue::all_sections(), id);
    if (spec == nullptr) {
        app.set_status(engine::tools_catalogue::unknown_command_status(
            id, tool, [](std::string_view english) { return std::string(i18n::tr(english)); }));
        return;
    }
    const bool open_first = tool != nullptr &&
                            !app.active_tab && spec->condition.needs_document() &&
                            !is_enabled(app, *spec);
    if (open_first) {
        pick_document_for(app, *spec);
        return;
    }
    run_guarded(app, id);
}

}  // namespace folionix::ui::commands
