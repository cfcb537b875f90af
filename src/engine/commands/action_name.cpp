/*
 * Builds the names of history steps as a finished text together with the template and value it
 * came from. with_value fills its text through render, which can later put the same value into a
 * translated template. comment_tool_action_name picks a fixed template from a tool number and, for
 * some tools, its first option bytes.
 */
#include "engine/commands/action_name.hpp"

namespace folionix::engine {

// The name keeps a view of the template, so the characters must outlive it, as string literals do.
ActionName ActionName::plain(std::string_view template_text) {
    return ActionName{std::string(template_text), std::nullopt, template_text};
}

ActionName ActionName::with_value(std::string_view template_text, std::string_view value) {
    std::optional<std::string> owned{std::string(value)};
    // The text has to be rendered before owned is moved away.
    std::string text = render(owned, template_text);
    return ActionName{std::move(text), std::move(owned), template_text};
}

ActionName ActionName::counted(std::string_view singular, std::string_view plural,
                               std::uint64_t count) {
    // The count only picks the wording; it is not stored or filled in.
    return plain(count == 1 ? singular : plural);
}

std::string ActionName::render(const std::optional<std::string>& value,
                               std::string_view template_text) {
    if (!value) return std::string(template_text);
    const auto open = template_text.find('{');
    const auto close = template_text.find('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return std::string(template_text);
    }
    std::string out(template_text.substr(0, open));
    out += *value;
    // For "Fill in {name}" open is 8 and close 13, so "City" gives "Fill in City"; close + 1
    // equals the length there, which substr accepts as an empty tail.
    out += template_text.substr(close + 1);
    return out;
}

ActionName comment_tool_action_name(const CommentTool& tool) {
    // What the two bytes mean depends on the tool: a markup style for 1, line endings for 4, a
    // mark for 8, a cloud flag for 14.
    const std::uint8_t first = tool.options[0];
    const std::uint8_t second = tool.options[1];
    switch (tool.tool) {
        case 0: return ActionName::plain("Add sticky note");
        case 1:
            switch (first) {
                case 0: return ActionName::plain("Add highlight");
                case 1: return ActionName::plain("Add underline");
                case 2: return ActionName::plain("Add strikethrough");
                default: return ActionName::plain("Add squiggly underline");
            }
        case 2: return ActionName::plain("Add rectangle");
        case 3: return ActionName::plain("Add oval");
        case 4:
            // No start ending and an open arrow at the end is what the arrow tool draws.
            return ActionName::plain(first == 0 && second == 4 ? "Add arrow" : "Add line");
        case 5: return ActionName::plain("Add drawing");
        case 6: return ActionName::plain("Add text box");
        case 7: return ActionName::plain("Add text");
        case 8:
            switch (first) {
                case 0: return ActionName::plain("Add checkmark");
                case 1: return ActionName::plain("Add cross");
                case 2: return ActionName::plain("Add dot");
                default: return ActionName::plain("Add line");
            }
        case 9:
        case 11: return ActionName::plain("Add signature");
        case 10:
        case 12: return ActionName::plain("Add stamp");
        case 13: return ActionName::plain("Add redaction mark");
        case 14: return ActionName::plain(first != 0 ? "Add cloud" : "Add polygon");
        case 15: return ActionName::plain("Add connected lines");
        case 16: return ActionName::plain("Add callout");
        case 17: return ActionName::plain("Add inserted text");
        // A number without a case of its own, 18 and up, is named as an attachment too.
        default: return ActionName::plain("Add file attachment");
    }
}

}  // namespace folionix::engine
