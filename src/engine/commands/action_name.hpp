#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/commands/comment_tool.hpp"

namespace folionix::engine {

// The name of one step of a document's history ("Rotate pages", "Fill in {name}"), shown as
// "Undo {}" and "Redo {}". The English template and its one placeholder value stay apart, so
// that the interface can translate the template and fill the value in afterwards.
struct ActionName {
    std::string text;                  // the template with its value filled in
    std::optional<std::string> value;  // a file, field or key name, a PDF/A level, a batch name
    std::string_view template_text;    // static English text with at most one {placeholder}

    // A name without a value: the text is the template.
    static ActionName plain(std::string_view template_text);
    // A name whose placeholder is filled with the value.
    static ActionName with_value(std::string_view template_text, std::string_view value);
    // The singular template when the count is exactly 1, else the plural one (0 included).
    static ActionName counted(std::string_view singular, std::string_view plural,
                              std::uint64_t count);

    // Fills the first {...} of a template (the name's own or a translation of it) with the
    // value. Without a value, or without a "{" before a "}", the template comes back unchanged.
    static std::string render(const std::optional<std::string>& value,
                              std::string_view template_text);
    std::string render(std::string_view translated) const { return render(value, translated); }

    bool operator==(const ActionName& other) const {
        return text == other.text && value == other.value && template_text == other.template_text;
    }
};

// The undo name of a new comment by the tool that made it.
ActionName comment_tool_action_name(const CommentTool& tool);

}  // namespace folionix::engine
