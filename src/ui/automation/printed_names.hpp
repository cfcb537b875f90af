#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/quick_tool.hpp"

// The names that the automation state reports for interface values; exact and case-sensitive.
namespace folionix::ui {

enum class EffectiveTheme : std::uint8_t { Light, Dark };
enum class ViewFit : std::uint8_t { Width, Page, Height, None };
enum class PageSpread : std::uint8_t { Single, TwoUp };
// The kinds of form fields as the fields panel names them.
enum class FieldKindName : std::uint8_t {
    Text, CheckBox, Radio, PushButton, Combo, List, Signature, Unknown,
};

std::string_view printed_name(EffectiveTheme theme);
std::string_view printed_name(ViewFit fit);
std::string_view printed_name(PageSpread spread);
std::string_view printed_name(FieldKindName kind);

// By the value of the stored enumerations of the settings record, which keeps other spellings.
std::string_view workspace_mode_name(std::uint8_t value);  // AllTools, Read, Edit, Convert, Sign
std::string_view side_panel_name(std::uint8_t value);      // Comments ... Compare

// What the left panel shows: the list of all tools, or one tool group.
struct LeftPanel {
    // Absent for AllTools; the group identifier ("redact", ...) for Tool.
    std::optional<std::string> tool_group;
    bool operator==(const LeftPanel&) const = default;
};
// AllTools, or Tool("redact") with the identifier quoted and escaped.
std::string printed_name(const LeftPanel& panel);

// The identifier of the page tool, as the "quick" option takes it: "select", "note",
// "measure-area", "fill-date", "field-text", "stamp-signhere", "custom-stamp-2", "certify", ...
std::string quick_tool_id(const settings::QuickTool& tool);

// Writes text in double quotes with backslash escapes for quotes, backslashes and controls.
std::string debug_quoted(std::string_view text);

}  // namespace folionix::ui
