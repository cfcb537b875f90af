#pragma once

#include "settings/comment_tool.hpp"
#include "settings/custom_action.hpp"
#include "settings/custom_stamp.hpp"
#include "settings/docking_json.hpp"
#include "settings/enums.hpp"
#include "settings/reading_params.hpp"
#include "settings/redact_prefs.hpp"
#include "settings/signature_forms.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace folionix::settings {

struct RecentFile {
    std::string name;
    std::string path;
    std::uint64_t pages = 0;
    std::uint64_t size = 0;
    bool operator==(const RecentFile&) const = default;
};

// The documents of a session: one entry per tab with a saved file, and the active one.
struct Workspace {
    struct File {
        std::string path;
        std::uint64_t page = 0;
        bool operator==(const File&) const = default;
    };
    std::vector<File> files;
    std::optional<std::string> active;
    bool operator==(const Workspace&) const = default;
};
inline constexpr std::size_t kMaxSessionFiles = 64;

struct DigitalIdEntry {
    std::string path;
    std::string name;
    std::string issuer;
    std::string email;
    std::string expires;
    std::optional<std::string> unusable;
    bool operator==(const DigitalIdEntry&) const = default;
};

using actions::ActionStep;
using actions::CustomAction;
using actions::StepKind;

struct CombineColumns {
    static constexpr std::array<Column, 5> kDefaultOrder = {
        Column::Name, Column::Pages, Column::Size, Column::Modified, Column::Warnings};
    std::array<Column, 5> order = kDefaultOrder;
    std::optional<std::array<float, 5>> widths;
    bool operator==(const CombineColumns&) const = default;
};

// The default zoom of new tabs.
struct ZoomSetting {
    enum class Kind : std::uint8_t { FitWidth, FitPage, Fixed, FitHeight };
    Kind kind = Kind::FitWidth;
    float factor = 1;
    bool operator==(const ZoomSetting&) const = default;
};

// Everything of the interface that outlives a run. The date pattern, date language, trusted
// certificates and scripts flag belong to the document session and are mirrored here until it
// exists; the rest are fields of the application state.
struct Settings {
    docking::DockState docking = docking::default_layout();
    bool docking_left_open = true;
    std::optional<SidePanel> docking_right;
    std::vector<RecentFile> recent;
    bool reopen_last_session = false;
    Workspace last_session;
    bool reload_changed_files = true;
    bool system_title_bar = false;
    std::vector<std::string> pinned_folders;
    ThemePreference theme = ThemePreference::Light;
    ScrollSpeed scroll_speed = ScrollSpeed::Normal;
    AnimationEffects animation_effects = AnimationEffects::System;
    WorkspaceMode default_mode = WorkspaceMode::All;
    bool default_two_page = false;
    bool default_continuous = true;
    ZoomSetting default_zoom;
    bool highlight_fields = false;
    Units units = Units::Inches;
    std::string language = "auto";
    std::optional<ReadingParams> reading_colors;
    std::optional<float> ui_scale;
    bool flatten_fill_sign = false;
    double fill_text_size = 10;
    std::optional<std::string> date_pattern;   // none: "m/d/yyyy"
    std::optional<std::string> date_language;  // none: automatic
    std::string author = "Guest";
    std::vector<CommentStyle> comment_styles;
    std::optional<SavedSignature> signature;
    std::optional<SavedSignature> initials;
    SignGraphic sign_graphic;
    std::vector<DigitalIdEntry> digital_ids;
    std::optional<std::string> certificate_database;  // NSS database folder; none: ~/.pki/nssdb
    std::vector<std::string> trusted;  // PEM texts, one certificate each
    std::vector<CustomStamp> custom_stamps;
    bool scripts_disabled = false;
    std::vector<CustomAction> actions;
    CombineColumns combine_columns;
    bool combine_list_view = false;
    float combine_zoom = 1;
    bool comments_panel_closed = false;
    bool right_panel_closed = false;
    RedactPrefs redact_prefs;  // the default preferences
    bool hide_empty_highlight_hover = false;
};

inline constexpr std::string_view kDefaultDatePattern = "m/d/yyyy";

}  // namespace folionix::settings
