/*
 * Describes the tool strip: its comment tools, their flyout groups, what a button click does and
 * which buttons show as active. The tables are constant, and the kind number links them: group_of
 * indexes the tool table with it, and group_members returns lists of it. strip_state combines the
 * canvas tool, the quick tool and the edit mode into one set of flags, using group_of to find the
 * comment group to light.
 */
#include "ui/menus/tool_strip.hpp"

namespace folionix::ui::tool_strip {

namespace {

// Each entry must stand at the index equal to its kind, because group_of reads tools[kind]; an
// entry inserted in the middle would shift the groups of those after it.
constexpr std::array<CommentTool, 19> tools{{
    {0, "comment.note", "message-square-plus", "Add a sticky note", 0},
    {1, "comment.freetext", "type", "Add a text box", 0},
    {2, "comment.highlight", "highlighter", "Highlight", 1},
    {3, "comment.underline", "underline", "Underline", 1},
    {4, "comment.strikeout", "strikethrough", "Strikethrough", 1},
    {5, "comment.squiggly", "spline", "Squiggly underline", 1},
    {6, "comment.ink", "pencil", "Draw", 2},
    {7, "comment.line", "minus", "Line", 2},
    {8, "comment.arrow", "move-right", "Arrow", 2},
    {9, "comment.square", "square", "Rectangle", 2},
    {10, "comment.circle", "circle", "Oval", 2},
    {11, "comment.polygon", "pentagon", "Polygon", 2},
    {12, "comment.polyline", "spline", "Connected lines", 2},
    {13, "comment.cloud", "cloud", "Cloud", 2},
    {14, "comment.callout", "message-square-quote", "Add a callout", 0},
    {15, "comment.caret", "text-cursor-input", "Insert text", 1},
    {16, "comment.replace", "replace", "Replace text", 1},
    {17, "comment.attach", "paperclip", "Attach file", 0},
    {18, "comment.eraser", "eraser", "Eraser", 2},
}};

// These lists repeat the group field of the table in flyout order, so a new or moved tool has to
// be changed in both places.
constexpr std::array<std::uint8_t, 4> group0{0, 1, 14, 17};
constexpr std::array<std::uint8_t, 6> group1{2, 3, 4, 5, 15, 16};
// Connected lines come before the polygon in the flyout, unlike the kind order.
constexpr std::array<std::uint8_t, 9> group2{6, 7, 8, 9, 10, 12, 11, 13, 18};

}  // namespace

std::span<const CommentTool> comment_tools() { return tools; }

std::optional<std::uint8_t> group_of(std::uint8_t kind) {
    // Kinds from 19 up have no group; the check also keeps the index inside the table.
    if (kind >= tools.size()) return std::nullopt;
    return tools[kind].group;
}

std::span<const std::uint8_t> group_members(std::uint8_t group) {
    switch (group) {
    case 0: return group0;
    case 1: return group1;
    case 2: return group2;
    default: return {};
    }
}

std::string_view fill_sign_icon(std::uint8_t mark) {
    // Indexed by mark number, so the check mark (1) comes before the cross (2), unlike the menu's
    // row order. Marks from 8 up get the pen.
    static constexpr std::array<std::string_view, 8> icons{
        "type", "check", "x", "circle-dot", "minus", "clock-3", "signature", "signature"};
    return mark < icons.size() ? icons[mark] : "pen-line";
}

ClickEffect flyout_button_click(bool selected, Click click) {
    // A click other than the primary one opens or closes the flyout whether or not the tool is
    // selected; a primary click does so only on a selected tool and otherwise runs the command.
    if (click != Click::Primary) return ClickEffect::ToggleFlyout;
    return selected ? ClickEffect::ToggleFlyout : ClickEffect::RunCommand;
}

}  // namespace folionix::ui::tool_strip

namespace folionix::ui::tool_strip {

namespace {
// The quick-tool kinds the strip tells apart (settings::QuickTool::Kind).
constexpr std::uint8_t kind_select = 0;
constexpr std::uint8_t kind_hand = 1;
constexpr std::uint8_t kind_comment = 2;
constexpr std::uint8_t kind_fill_sign = 6;
constexpr std::uint8_t kind_edit_text = 10;
constexpr std::uint8_t mark_text = 0;
constexpr std::uint8_t mark_check = 1;
constexpr std::uint8_t mark_date = 5;
}  // namespace

StripState strip_state(std::uint8_t tool, std::uint8_t kind, std::uint8_t sub, bool edit_mode) {
    StripState s;
    // The canvas tool Hand (H, or Space held) wins over whatever quick tool is set.
    s.hand = kind == kind_hand || tool == 1;
    // Only select gives way to the hand. With tool 1 and a comment kind, both hand and
    // comment_group are set.
    s.select = !s.hand && kind == kind_select;
    // The meaning of sub depends on kind: here it is a comment tool, below a Fill & Sign mark. So
    // kind 2 with sub 1 lights group 0 and not the check mark.
    if (kind == kind_comment) s.comment_group = group_of(sub);
    s.edit_text = kind == kind_edit_text;
    // Edit mode alone sets edit_text_shown, while edit_text still needs the quick tool.
    s.edit_text_shown = edit_mode || s.edit_text;
    s.fill_sign = kind == kind_fill_sign;
    s.checkmark = s.fill_sign && sub == mark_check;
    // The font size goes with the text and date marks, and only while Fill & Sign is the quick
    // tool.
    s.font_size_shown = s.fill_sign && (sub == mark_text || sub == mark_date);
    return s;
}

}  // namespace folionix::ui::tool_strip
