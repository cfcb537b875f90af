/*
 * Holds the rules for changing tabs, open documents and the workspace mode. Tab methods move
 * between pages and mark the cached layout stale when it must be rebuilt; App methods keep mode,
 * tool group, quick tool and docked panels in step with each other. Scrolls and panels to show are
 * not carried out here but left in pending_scroll and panels_to_reveal.
 */
#include "settings/app_state.hpp"

#include <algorithm>
#include <utility>

namespace folionix::settings {

namespace {

constexpr std::size_t kMaxBackHistory = 200;
constexpr float kMinZoom = 0.08f;
constexpr float kMaxZoom = 64.0f;

}  // namespace

void DocumentTab::scroll_to_current() {
    pending_scroll = current_page;
    layout_cached = false;
}

// A page past the end is brought back to the last one: of 10 pages, asking for 50 shows index 9.
// Without pages the target is 0, which keeps page_count - 1 from wrapping.
void DocumentTab::go_to_page(std::uint64_t page) {
    const std::uint64_t last = page_count == 0 ? 0 : page_count - 1;
    const std::uint64_t target = std::min(page, last);
    // Back returns to the page left; a jump onto the page shown, or back to where the history
    // already ends, records nothing new.
    if (target != current_page && (back_history.empty() || back_history.back() != current_page)) {
        back_history.push_back(current_page);
        // Past 200 entries the oldest goes, so Back still covers the latest jumps.
        if (back_history.size() > kMaxBackHistory) back_history.erase(back_history.begin());
    }
    current_page = target;
    scroll_to_current();
}

void DocumentTab::zoom_about_centre(float factor) {
    zoom = std::clamp(factor, kMinZoom, kMaxZoom);
}

void DocumentTab::restart_search() {
    if (find) find->searched = find->query;
}

void DocumentTab::set_two_page(bool two, bool cont) {
    // Compared before the new values are stored; setting the same view again keeps the layout.
    if (two != two_page || cont != continuous) layout_cached = false;
    two_page = two;
    continuous = cont;
}

void DocumentTab::select_pages(const std::vector<std::uint64_t>& pages) {
    selection.clear();
    for (auto p : pages) {
        if (p < page_count) selection.insert(p);
    }
    // When no listed page exists the selection ends up empty and the current page stays.
    if (!selection.empty()) current_page = *selection.begin();
}

void DocumentTab::enter_organize_view() {
    organize = true;
    // A selection that leaves out the current page is dropped on entering; one that includes it is
    // kept.
    if (!selection.contains(current_page)) selection.clear();
    scroll_to_current();
}

DocumentTab* App::current_tab() {
    return const_cast<DocumentTab*>(std::as_const(*this).current_tab());
}

// Null without an active tab, and also when the index points past the tabs left.
const DocumentTab* App::current_tab() const {
    if (!active_tab || *active_tab >= tabs.size()) return nullptr;
    return &tabs[*active_tab];
}

OpenDocument* App::find_document(std::uint64_t id) {
    auto it = std::find_if(documents.begin(), documents.end(), [&](auto& d) { return d.id == id; });
    return it == documents.end() ? nullptr : &*it;
}

const OpenDocument* App::find_document(std::uint64_t id) const {
    return const_cast<App*>(this)->find_document(id);
}

void App::show_tools_panel() {
    settings.docking_left_open = true;
    panels_to_reveal.push_back(docking::PanelId::Tools);
}

void App::open_tool_panel(std::string_view group) {
    tool_group = std::string(group);
    show_tools_panel();
    if (auto* tab = current_tab()) {
        // Opening another group's panel also takes the tab out of the page grid.
        if (group == "organize") tab->enter_organize_view();
        else tab->organize = false;
    }
}

void App::enter_workspace_tool(WorkspaceMode chosen) {
    mode = chosen;
    show_tools_panel();
    if (auto* tab = current_tab()) tab->organize = false;
    tool_group = mode_tool_group(chosen);
    using Kind = QuickTool::Kind;
    if (chosen == WorkspaceMode::Edit) {
        quick_tool = QuickTool{Kind::EditText, 0, 0};
        return;
    }
    // The other modes leave the text tools; the page view commits the text box or paragraph
    // left open, with its pending format, once it sees the text tool gone. Read drops any tool.
    if (chosen == WorkspaceMode::Read || quick_tool.kind == Kind::AddText ||
        quick_tool.kind == Kind::EditText)
        quick_tool = QuickTool{};
}

void App::set_workspace_mode(WorkspaceMode chosen, bool through_tool_panel) {
    // Read first, because both branches below overwrite `mode`.
    const WorkspaceMode old = mode;
    if (through_tool_panel) enter_workspace_tool(chosen);
    else mode = chosen;
    if (chosen == WorkspaceMode::Read) {
        // Choosing Read again keeps the page put aside the first time.
        if (old == WorkspaceMode::Read) return;
        right_panel_before_read = std::exchange(settings.docking_right, std::nullopt);
        // Reading edits nothing: the canvas drops whatever tool it held. The page view commits
        // a text box or paragraph left open once it sees the text tool gone.
        quick_tool = QuickTool{};
        return;
    }
    // The right panel is brought back only on leaving Read; a switch between other modes leaves it
    // alone.
    if (old != WorkspaceMode::Read) return;
    const std::optional<SidePanel> remembered = std::exchange(right_panel_before_read, std::nullopt);
    // A panel docked while reading wins over the remembered one, which is forgotten either way.
    if (!settings.docking_right) settings.docking_right = remembered;
    if (!settings.docking_right) return;
    panels_to_reveal.push_back(docking::PanelId::Inspector);
}

// Replaces the organize group with the mode's own once the current tab no longer shows the grid.
// With no tab the group stays as it is.
void App::leave_organize_tools_for_tab_without_grid() {
    const DocumentTab* tab = current_tab();
    if (tool_group == "organize" && tab != nullptr && !tab->organize)
        tool_group = mode_tool_group(mode);
}

std::optional<std::string> App::mode_tool_group(WorkspaceMode mode) {
    switch (mode) {
    case WorkspaceMode::Edit: return "edit";
    case WorkspaceMode::Convert: return "export";
    case WorkspaceMode::Sign: return "fill_sign";
    case WorkspaceMode::All:
    // These modes have no tool group of their own, so the caller gets none.
    case WorkspaceMode::Read: break;
    }
    return std::nullopt;
}

// True only when the visibility really changed; an unknown document, a layer out of range or the
// same value gives false.
bool App::set_layer_visible(std::uint64_t document_id, std::size_t layer, bool visible) {
    auto* doc = find_document(document_id);
    if (doc == nullptr || layer >= doc->layers.size() || doc->layers[layer].visible == visible) {
        return false;
    }
    doc->layers[layer].visible = visible;
    return true;
}

// Taken by value, so author and styles can be moved out instead of copied.
void App::take_comment_settings(CommentSettings comments) {
    settings.author = std::move(comments.author);
    settings.comment_styles = std::move(comments.comment_styles);
    settings.hide_empty_highlight_hover = comments.hide_empty_highlight_hover;
    last_comment_tool = comments.last_comment_tool;
}

}  // namespace folionix::settings
