/*
 * Looks up tool groups, works out a tool's present status and words the message for a command that
 * cannot be run. The registry outranks the table: a tool whose command is found there counts as
 * available.
 */
#include "engine/commands/tools_catalogue.hpp"

#include "engine/commands/command_registry.hpp"

namespace folionix::engine::tools_catalogue {
namespace {

std::string replace_all(std::string text, std::string_view placeholder, std::string_view value) {
    // The search resumes after the inserted value, so a value that contains the placeholder is not
    // replaced again and the loop ends. The placeholder must not be empty, because an empty one is
    // found at every position.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

}  // namespace

const ToolGroup* find_group(std::string_view id) {
    for (const ToolGroup& group : TOOLS_CATALOGUE) {
        if (group.id == id)
            return &group;
    }
    return nullptr;
}

ToolStatus status_of(const ToolEntry& tool) {
    return find_command(tool.command) != nullptr ? ToolStatus::available() : tool.status;
}

ToolStatus status_of(const ToolGroup& group) {
    // A group's own: a group announced for a milestone stays so while some of its tools work.
    return group.status;
}

std::string unknown_command_status(std::string_view command, const ToolEntry* tool,
                                   const Translate& translate) {
    const auto tr = [&](std::string_view english) {
        // An empty translate function would throw if called, so the English text is used instead.
        return translate ? translate(english) : std::string(english);
    };
    std::string when;
    if (!tool) {
        when = tr("is not available yet");
    } else {
        switch (status_of(*tool).kind) {
            case ToolStatus::Kind::Available:
                when = tr("is available");
                break;
            case ToolStatus::Kind::Planned:
                // The placeholder is filled after translation, so a translation can put the
                // milestone anywhere in its phrase.
                when = replace_all(tr("ships in milestone {m}"), "{m}", tool->status.milestone);
                break;
            case ToolStatus::Kind::Optional:
                when = tr("needs an AI provider (off by default)");
                break;
        }
    }
    // {when} first: the identifier is shown as given, even one that holds a placeholder's name.
    return replace_all(replace_all(tr("`{command}` {when}"), "{when}", when), "{command}", command);
}

}  // namespace folionix::engine::tools_catalogue
