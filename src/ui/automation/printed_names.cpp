#include "ui/automation/printed_names.hpp"

#include <array>

#include <fmt/format.h>

namespace folionix::ui {

namespace {

template <std::size_t N>
std::string_view name_in(const std::array<std::string_view, N>& names, std::uint8_t value) {
    return value < N ? names[value] : std::string_view("?");
}

constexpr std::array<std::string_view, 2> theme_names = {"Light", "Dark"};
constexpr std::array<std::string_view, 4> fit_names = {"Width", "Page", "Height", "None"};
constexpr std::array<std::string_view, 2> spread_names = {"Single", "TwoUp"};
constexpr std::array<std::string_view, 8> field_kind_names = {
    "Text", "CheckBox", "Radio", "PushButton", "Combo", "List", "Signature", "Unknown"};
constexpr std::array<std::string_view, 5> mode_names = {"AllTools", "Read", "Edit", "Convert",
                                                        "Sign"};
constexpr std::array<std::string_view, 11> side_panel_names = {
    "Comments", "Bookmarks", "Pages", "Fields", "Layers", "Attachments",
    "Signatures", "Accessibility", "Tags", "Search", "Compare"};

}  // namespace

std::string_view printed_name(EffectiveTheme t) { return name_in(theme_names, static_cast<std::uint8_t>(t)); }
std::string_view printed_name(ViewFit f) { return name_in(fit_names, static_cast<std::uint8_t>(f)); }
std::string_view printed_name(PageSpread s) { return name_in(spread_names, static_cast<std::uint8_t>(s)); }
std::string_view printed_name(FieldKindName k) {
    return name_in(field_kind_names, static_cast<std::uint8_t>(k));
}
std::string_view workspace_mode_name(std::uint8_t value) { return name_in(mode_names, value); }
std::string_view side_panel_name(std::uint8_t value) { return name_in(side_panel_names, value); }

std::string debug_quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    out += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(c));
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string printed_name(const LeftPanel& panel) {
    if (!panel.tool_group) return "AllTools";
    return "Tool(" + debug_quoted(*panel.tool_group) + ")";
}

}  // namespace folionix::ui
