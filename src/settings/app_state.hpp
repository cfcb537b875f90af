#pragma once

#include "settings/open_dialog.hpp"
#include "settings/quick_tool.hpp"
#include "settings/redact_prefs.hpp"
#include "settings/settings_record.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The part of the application state that settings, options and recovery work on. The window's
// own state joins it when the interface is built; until then tab and document operations here
// keep only the view state that these callers read back.
namespace folionix::settings {

struct Layer {
    std::string name;
    bool visible = true;
};

struct OpenDocument {
    std::uint64_t id = 0;
    std::optional<std::string> path;
    std::string display_name;
    bool password_protected = false;
    std::vector<Layer> layers;
};

struct FindState {
    bool open = false;
    std::string query;
    std::string searched;
};

struct DocumentTab {
    std::uint64_t document_id = 0;
    std::uint64_t current_page = 0;
    std::uint64_t page_count = 1;
    std::set<std::uint64_t> selection{};
    float zoom = 1;
    bool two_page = false;
    bool continuous = true;
    bool cover_page = false;
    std::uint16_t rotation = 0;
    bool organize = false;
    float grid_zoom = 1;
    bool highlight_fields = true;
    bool fields_notice_hidden = false;
    bool script_timeout_noticed = false;  // the "scripts turned off" notice was shown once
    std::optional<std::uint64_t> page_actions_page{};  // the page whose open actions ran last
    std::optional<FindState> find{};
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selected_comment{};
    bool scroll_to_comment = false;
    std::optional<std::uint64_t> pending_scroll{};  // page the view is asked to show
    bool layout_cached = true;
    std::uint64_t renders_invalidated = 0;
    std::vector<std::uint64_t> back_history{};
    // The tool this tab works with while another tab is in front; the application's tool fields
    // hold the front tab's.
    QuickTool parked_tool{};
    std::uint8_t parked_base_tool = 0;  // 0 Select, 1 Hand

    void go_to_page(std::uint64_t page);
    void zoom_about_centre(float factor);
    void restart_search();
    void set_two_page(bool two_page, bool continuous);
    void select_pages(const std::vector<std::uint64_t>& pages);
    void enter_organize_view();
    void invalidate_renders() { ++renders_invalidated; }
    void scroll_to_current();
};

// The sign dialog as the options prepare it.
struct SignRequest {
    std::uint64_t page = 0;
    bool certify = false;
    std::uint8_t mode = 2;
};

struct App {
    Settings settings;
    RedactPrefs redact_working;  // the default preferences are settings.redact_prefs

    std::vector<OpenDocument> documents;
    std::vector<DocumentTab> tabs;
    std::optional<std::size_t> active_tab;  // none: the Home tab
    bool closing = false;
    std::optional<Workspace> captured_workspace;
    bool pinned_rescan_requested = false;

    WorkspaceMode mode = WorkspaceMode::All;
    std::optional<WorkspaceMode> mode_choice;
    // The right-hand page Read mode put aside, given back when the workspace leaves Read.
    std::optional<SidePanel> right_panel_before_read;
    bool tools_list_expanded = false;  // the all-tools list shows every group, not the first 14
    std::optional<std::string> tool_group;
    QuickTool quick_tool;
    // The document whose tab the tool fields belong to; none before a tab was in front.
    std::optional<std::uint64_t> tool_document;
    std::array<CommentToolKind, 3> last_comment_tool = {
        CommentToolKind::Note, CommentToolKind::Highlight, CommentToolKind::Ink};
    bool palette_open = false;
    std::string palette_query;
    OpenDialog dialog;
    std::optional<SignRequest> sign_request;
    std::vector<docking::PanelId> panels_to_reveal;
    // The right-hand panel a document's page mode put there, while it is still the one shown:
    // the next document opened chooses its own, as when nothing was chosen.
    std::optional<SidePanel> page_mode_panel;
    std::vector<std::string> commands_run;  // commands handed to the command executor
    // Runs a registered command through the command executor's guard; the window sets it, as
    // this record cannot reach the executor. Unset, the command is only recorded above.
    std::function<void(App& app, std::string_view id)> run_guarded_command;

    // The active tab's record, none on Home.
    DocumentTab* current_tab();
    const DocumentTab* current_tab() const;
    OpenDocument* find_document(std::uint64_t id);
    const OpenDocument* find_document(std::uint64_t id) const;
    void set_theme(ThemePreference theme) { settings.theme = theme; }
    // Shows the tools panel and asks the docking area to bring it forward.
    void show_tools_panel();
    // Makes a tool group the tools panel's active group and brings the panel forward.
    void open_tool_panel(std::string_view group);
    // The tool group a workspace mode opens the tools panel at (Edit: edit, Convert: export,
    // E-Sign: fill_sign); none for All tools and Read.
    static std::optional<std::string> mode_tool_group(WorkspaceMode mode);
    // Enters a workspace mode through the tools panel: the panel comes forward at the mode's
    // group (Edit: edit, Convert: export, E-Sign: fill_sign) or, for All tools and Read, at the
    // list of all tool groups; an active tab leaves the page-organise grid. Edit takes the Edit
    // text & images tool; the other modes leave the two text tools, and Read leaves every tool.
    void enter_workspace_tool(WorkspaceMode chosen);
    // Switches the workspace mode, through the tools panel when `through_tool_panel` is set.
    // Entering Read puts the right-hand page aside and hides the area; leaving Read gives the
    // page back unless the user opened one meanwhile, and brings the area forward.
    void set_workspace_mode(WorkspaceMode chosen, bool through_tool_panel);
    // The organise tools belong to a tab showing its page grid: with another tab in front the
    // tools panel moves to the workspace mode's group, or to the list of all tool groups.
    void leave_organize_tools_for_tab_without_grid();
    // True when the layer's visibility changed.
    bool set_layer_visible(std::uint64_t document_id, std::size_t layer, bool visible);
    // Puts the author, the styles, the hover flag and the remembered tools in their places.
    void take_comment_settings(CommentSettings comments);
};

}  // namespace folionix::settings
