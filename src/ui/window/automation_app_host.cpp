/*
 * Answers automation requests by reading and driving the live application. The free functions turn
 * tabs, page views and the outcome of an open into JSON, and the AppHost methods build on them to
 * report state, list and run commands, set options, open paths, quit and resize. A method that can
 * fail returns a Reply, which holds either JSON or an error text. Quitting sets flags in the
 * application and the window commands instead of closing the window itself.
 */
#include "ui/window/automation_app_host.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "engine/commands/command_registry.hpp"
#include "settings/docking_json.hpp"
#include "settings/option_parser.hpp"
#include "ui/automation/params.hpp"
#include "ui/automation/printed_names.hpp"
#include "ui/window/document_view.hpp"
#include "ui/window/panel_ops.hpp"

namespace folionix::ui::control {
namespace {

Json optional_text(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

// The stored tab index is checked against the tab list, so an index of 2 with two tabs gives no
// document instead of reading past the end.
std::optional<std::uint64_t> active_document(const App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size())
        return std::nullopt;
    return app.tabs[*app.active_tab].document_id;
}

// The switch has no default, so a compiler can warn when an enumerator is left out; the return
// after it covers a value outside the enumeration.
std::string_view theme_name(settings::ThemePreference theme) {
    switch (theme) {
        case settings::ThemePreference::System:
            return "System";
        case settings::ThemePreference::Light:
            return "Light";
        case settings::ThemePreference::Dark:
            return "Dark";
    }
    return "System";
}

// The document view's own window from the last frame, to place the pages on screen.
const ImGuiWindow* document_view_window() {
    // Before a toolkit context exists there is no window list to walk.
    if (GImGui == nullptr)
        return nullptr;
    for (ImGuiWindow* window : GImGui->Windows) {
        // The toolkit clears Active at the start of a frame and sets it again once the window is
        // submitted. WasActive therefore keeps the view findable in between.
        if (window->Active || window->WasActive) {
            // The toolkit builds a child window's full name from its parent's name, its own label
            // and an id, so the label is searched for as a part of the name.
            if (std::strstr(window->Name, "##document_view") != nullptr)
                return window;
        }
    }
    return nullptr;
}

// The active tab's view: its zoom and, for the pages on screen, their state and rectangle.
Json view_record(App& app, std::uint64_t document_id) {
    Json view = Json::object();
    const auto found = app.page_views.find(document_id);
    const engine::OpenDocument* doc = app.engine.find(document_id);
    // Without a page view or an open document the record holds only an empty page list; zoom and
    // scroll are left out.
    if (found == app.page_views.end() || doc == nullptr) {
        view["pages"] = Json::array();
        return view;
    }
    const canvas::PageView& pv = *found->second;
    view["zoom_percent"] = pv.zoom * 100.0;
    view["scroll"] = pv.scroll;
    std::vector<std::pair<float, float>> sizes;
    for (const engine::PageInfo& p : doc->pages) {
        // Every page gets an entry, even one with an unusable size, because the page number
        // indexes both `sizes` and `layout.tops`. If either side is unusable, both are replaced,
        // so the two always belong together.
        const bool usable =
            p.width > 0 && p.height > 0 && std::isfinite(p.width) && std::isfinite(p.height);
        sizes.emplace_back(usable ? p.width : 595.2756f, usable ? p.height : 841.8898f);
    }
    Json pages = Json::array();
    const ImGuiWindow* window = document_view_window();
    // With no view window the page list stays empty, while zoom and scroll are still reported.
    if (window != nullptr) {
        const canvas::ColumnLayout layout = canvas::column_layout(sizes, pv.zoom);
        const float width = window->Size.x;
        for (std::uint64_t page :
             canvas::visible_pages(layout, sizes, pv.zoom, pv.scroll, pv.scroll + window->Size.y)) {
            const float w = sizes[page].first * pv.zoom;
            const float h = sizes[page].second * pv.zoom;
            // A page narrower than the window is centred: 600 wide in 1000 starts 200 from the
            // left. One 1200 wide would start at -100, so it is held at the page margin.
            const float x = window->Pos.x + std::max(canvas::page_margin, (width - w) / 2);
            // Layout tops count from the start of the column, so the scroll is taken off: a top of
            // 900 with a scroll of 700 in a window at 50 lands at 250.
            const float y = window->Pos.y + layout.tops[page] - pv.scroll;
            Json entry = Json::object();
            entry["page"] = page;
            entry["state"] = page_state_text(app, document_id, page);
            entry["rect"] =
                Json::array({float_json(x), float_json(y), float_json(x + w), float_json(y + h)});
            // The scale is present only for a page that has a texture, so a reader must expect the
            // key to be absent.
            const auto texture = pv.textures.find(page);
            if (texture != pv.textures.end())
                entry["render_scale"] = texture->second.scale;
            pages.push_back(std::move(entry));
        }
    }
    view["pages"] = std::move(pages);
    return view;
}

}  // namespace

// Needs an index within the tab list whose document the engine can find, since the document is
// used without a check; tab_entries tests this before it calls.
Json tab_entry(const App& app, std::size_t tab) {
    const engine::OpenDocument* doc = app.engine.find(app.tabs[tab].document_id);
    Json entry = Json::object();
    entry["tab"] = tab;
    entry["doc"] = app.tabs[tab].document_id;
    entry["name"] = doc->name;
    entry["path"] = optional_text(doc->path);
    entry["pages"] = doc->page_count();
    entry["dirty"] = doc->modified;
    entry["active"] = app.active_tab && *app.active_tab == tab;
    return entry;
}

// Tabs without an open document are skipped but the others keep their own index: if tab 1 of three
// has none, the entries say 0 and 2. A reader must use the "tab" field, not the place in the
// array.
Json tab_entries(const App& app) {
    Json entries = Json::array();
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        if (app.engine.find(app.tabs[i].document_id) != nullptr) {
            entries.push_back(tab_entry(app, i));
        }
    }
    return entries;
}

// An error is looked up before a texture, so a page that has both reads as failed. "None" means
// the document has no page view at all; "Pending" means it has one that holds neither an error nor
// a texture for this page.
std::string page_state_text(const App& app, std::uint64_t document, std::uint64_t page) {
    const auto found = app.page_views.find(document);
    if (found == app.page_views.end())
        return "None";
    const canvas::PageView& view = *found->second;
    if (const auto e = view.errors.find(page); e != view.errors.end()) {
        return fmt::format("Failed({})", e->second);
    }
    if (const auto t = view.textures.find(page); t != view.textures.end()) {
        return fmt::format("Ready {{ page: {}, width: {}, height: {} }}", page, t->second.width,
                           t->second.height);
    }
    return "Pending";
}

// Judges an open by its effects, from finished to failed: a new tab or a password prompt, then a
// matching pending open, then the status text as the error. `tabs_before` must be counted before
// the open starts, or a tab added at once would go unnoticed.
Reply open_reply(const App& app, std::size_t tabs_before, const std::string& path) {
    if (app.tabs.size() > tabs_before || app.open_password_prompt) {
        Json reply = Json::object();
        reply["open"] = path;
        reply["password_prompt"] = app.open_password_prompt.has_value();
        return reply;
    }
    for (const PendingOpen& pending : app.pending_opens) {
        // The match is on the exact text, so the same string must have been given to open_path; a
        // pending open without a path never matches.
        if (pending.path && *pending.path == path) {
            Json reply = Json::object();
            reply["accepted"] = path;
            reply["pending"] = true;
            return reply;
        }
    }
    if (app.status_text)
        return std::unexpected(*app.status_text);
    return std::unexpected(fmt::format("couldn't open {}", path));
}

Json AppHost::state_snapshot() {
    Json state = Json::object();
    state["documents"] = tab_entries(app_);
    const auto active = active_document(app_);
    // This is the stored index as it stands, whereas the view goes through active_document and is
    // null when the index lies past the tabs.
    state["active_tab"] = app_.active_tab ? Json(*app_.active_tab) : Json(nullptr);
    state["view"] = active ? view_record(app_, *active) : Json(nullptr);
    Json pending = Json::array();
    for (const PendingOpen& open : app_.pending_opens)
        pending.push_back(open.name);
    state["pending_opens"] = std::move(pending);
    state["docking"] = settings::docking::to_value(app_.settings.docking);
    state["tools_side"] =
        settings::docking::tools_panel_side(app_.settings.docking) ? "right" : "left";
    state["mode"] = workspace_mode_name(static_cast<std::uint8_t>(app_.mode));
    state["tool"] = app_.tool == 1 ? "Hand" : "Select";
    state["dialog"] = app_.dialog.is_open()
                          ? Json(std::string(printed_name(static_cast<Dialog>(app_.dialog.id))))
                          : Json(nullptr);
    // Null means the palette is closed; an open one gives its query, even when nothing has been
    // typed.
    state["palette"] = app_.palette_open ? Json(app_.palette_query) : Json(nullptr);
    state["theme"] = theme_name(app_.settings.theme);
    state["dark"] = app_.dark;
    state["language"] = app_.settings.language;
    state["notice"] = optional_text(app_.status_text);
    state["save_prompt"] = app_.save_prompt.has_value();
    state["password_prompt"] =
        app_.open_password_prompt ? Json(app_.open_password_prompt->name) : Json(nullptr);
    state["quitting"] = app_.quitting;
    std::uint64_t page_count = 0, page_bytes = 0, pending_requests = 0;
    for (const auto& [id, view] : app_.page_views) {
        page_count += view->textures.size();
        for (const auto& [page, texture] : view->textures) {
            // The width is widened to 64 bits first, so the product is not computed in a narrower
            // type. At four bytes a pixel, an 800 by 600 texture adds 1,920,000.
            page_bytes += std::uint64_t{texture.width} * texture.height * 4;
        }
        pending_requests += view->wanted.size();
    }
    Json cache = Json::object();
    cache["thumbnail_count"] = 0;
    cache["thumbnail_bytes"] = 0;
    cache["page_count"] = page_count;
    cache["page_bytes"] = page_bytes;
    cache["tile_count"] = 0;
    cache["tile_bytes"] = 0;
    cache["thumbnail_demand"] = 0;
    cache["pending_requests"] = pending_requests;
    state["render_cache"] = std::move(cache);
    return state;
}

WindowMetrics AppHost::window() {
    if (GImGui == nullptr)
        return {};
    const ImGuiIO& io = ImGui::GetIO();
    return {io.DisplaySize.x, io.DisplaySize.y, io.DisplayFramebufferScale.x};
}

// Availability is worked out against the active document at the time of the call, so "enabled" can
// change with the next tab switch or edit.
Json AppHost::list_commands() {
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
    // This entry is added by hand after those of the command table; it carries a parameter
    // description and has no menu or shortcut key.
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

// The reply confirms that the command was handed to the executor, not how its work turned out.
// Availability is tested here again because an earlier listing may be out of date.
Reply AppHost::run_command(std::string_view id) {
    const engine::CommandSpec* spec = engine::find_command(id);
    if (spec == nullptr) {
        return std::unexpected(
            fmt::format("unknown command {} (see ui.commands)", debug_quoted(id)));
    }
    // Without the command executor nothing can run a command, which is the same as unavailable.
    if (!spec->is_available(app_.engine, active_document(app_)) || !app_.run_command) {
        return std::unexpected(fmt::format("{} is disabled right now", id));
    }
    app_.run_command(app_, id);
    Json reply = Json::object();
    reply["ran"] = id;
    return reply;
}

Reply AppHost::apply_panel_op(bool reset, const Json& params) {
    return docking::apply_panel_op(app_, reset, params);
}

// On success the reply echoes the name and value as they were given, not as they were parsed.
Reply AppHost::set_option(std::string_view name, std::string_view value) {
    auto applied = settings::parse_option(app_, name, value);
    if (!applied)
        return std::unexpected(std::move(applied.error()));
    Json reply = Json::object();
    reply["set"] = name;
    reply["value"] = value;
    return reply;
}

Reply AppHost::open(std::string_view path) {
    // Counted before open_path runs, because open_reply recognises a finished open by the growth
    // of this number.
    const std::size_t before = app_.tabs.size();
    const std::string text(path);
    app_.open_path(text);
    return open_reply(app_, before, text);
}

// False means unsaved changes put up the save prompt and nothing is closing yet; the repaint is
// requested along with it. Only with everything saved is the recovery data cleared and closing
// requested.
bool AppHost::request_quit() {
    if (app_.any_unsaved_changes()) {
        app_.save_prompt = SavePrompt{1};
        commands_.repaint = true;
        return false;
    }
    app_.clear_recovery_when_all_saved();
    app_.quitting = true;
    commands_.close = true;
    return true;
}

void AppHost::request_inner_size(float width, float height) {
    // GLFW returns the window whose context is current on the calling thread, so a call from a
    // thread without one does nothing. Sizes are rounded to whole units: 1279.6 becomes 1280.
    if (GLFWwindow* window = glfwGetCurrentContext()) {
        glfwSetWindowSize(window, static_cast<int>(std::lround(width)),
                          static_cast<int>(std::lround(height)));
    }
}

}  // namespace folionix::ui::control
