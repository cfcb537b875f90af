/*
 * Turns interface enumerations, the left panel's state and quick tools into the texts that
 * automation reports. Enumeration values index constant tables through one bounds-checked lookup,
 * so a value past the end of its table reads "?". Quick tool identifiers are built from the tool's
 * kind and, for some kinds, its sub value or index, with command prefixes cut off the table names.
 * Nothing here keeps state, and the views taken from the tables point at constants that last as
 * long as the program.
 */
#include "ui/automation/printed_names.hpp"

#include <array>

#include "settings/comment_settings.hpp"

#include <fmt/format.h>

namespace folionix::ui {

namespace {

// N comes from the table, so the bound follows when a name is added. With the 4 entries of
// fit_names, 2 gives "Height" and 4 gives "?".
template <std::size_t N>
std::string_view name_in(const std::array<std::string_view, N>& names, std::uint8_t value) {
    return value < N ? names[value] : std::string_view("?");
}

// In this table and the next three, a name's position is the enumerator's value, so reordering the
// enumeration means reordering the names too.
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

constexpr std::array<std::string_view, 4> quick_measure_kinds = {"distance", "perimeter", "area",
                                                                 "calibrate"};
constexpr std::array<std::string_view, 8> quick_fill_commands = {
    "sign.fill.text", "sign.fill.check", "sign.fill.cross",     "sign.fill.dot",
    "sign.fill.line", "sign.fill.date",  "sign.fill.signature", "sign.fill.initials"};
constexpr std::array<std::string_view, 9> quick_field_commands = {
    "form.add.text",   "form.add.checkbox", "form.add.radio", "form.add.combo",    "form.add.list",
    "form.add.button", "form.add.image",    "form.add.date",  "form.add.signature"};

// Strips the prefix as often as it repeats and leaves other text unchanged, so "?" passes through.
// The prefix must not be empty: any text starts with an empty one, and the loop would not end.
std::string_view without_leading(std::string_view text, std::string_view prefix) {
    while (text.starts_with(prefix)) text.remove_prefix(prefix.size());
    return text;
}

// Changes A to Z alone, whatever the locale; bytes of UTF-8 sequences stay as they are.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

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

std::string quick_tool_id(const settings::QuickTool& tool) {
    using Kind = settings::QuickTool::Kind;
    switch (tool.kind) {
        case Kind::Select: return "select";
        case Kind::Hand: return "hand";
        case Kind::Comment: {
            // Checked before the cast to the enumeration. Out of range gives a bare "?", while the
            // table lookups below keep their prefix, as in "measure-?".
            if (tool.sub >= settings::comment_tool_count) return "?";
            const auto kind = static_cast<settings::CommentToolKind>(tool.sub);
            return std::string(without_leading(settings::tool_identifier(kind), "comment."));
        }
        case Kind::Measure:
            return fmt::format("measure-{}", name_in(quick_measure_kinds, tool.sub));
        case Kind::Crop: return "crop";
        case Kind::EnhanceCamera: return "enhance-camera";
        case Kind::FillSign:
            // Sub value 5 picks "sign.fill.date", which becomes "fill-date".
            return fmt::format(
                "fill-{}", without_leading(name_in(quick_fill_commands, tool.sub), "sign.fill."));
        case Kind::AddField:
            return fmt::format(
                "field-{}", without_leading(name_in(quick_field_commands, tool.sub), "form.add."));
        case Kind::Redact: return "redact";
        case Kind::AddText: return "add-text";
        case Kind::EditText: return "edit-text";
        case Kind::Stamp:
            // The prefix goes before the lowering because the match is case-sensitive.
            return "stamp-" +
                   ascii_lower(without_leading(name_in(settings::kStandardStamps, tool.sub), "FX"));
        case Kind::CustomStamp: return fmt::format("custom-stamp-{}", tool.index);
        case Kind::Link: return "link";
        case Kind::Sign: return tool.sub != 0 ? "certify" : "sign";
        case Kind::MarqueeZoom: return "marquee-zoom";
        case Kind::Snapshot: return "snapshot";
        case Kind::ColumnSelect: return "column-select";
    }
    // Reached when kind holds a value that no case names.
    return "select";
}

std::string printed_name(const LeftPanel& panel) {
    // Absence is what counts: a group that is present but empty prints as Tool("").
    if (!panel.tool_group) return "AllTools";
    return "Tool(" + debug_quoted(*panel.tool_group) + ")";
}

}  // namespace folionix::ui
