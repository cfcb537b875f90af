#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/document/page_mark_kind.hpp"

namespace folionix::engine {

class Engine;

// A keyboard shortcut. `command` is the platform's command modifier (Ctrl here, ⌘ on macOS);
// `ctrl` is the physical Control key everywhere.
struct Shortcut {
    std::string_view key;  // as the window toolkit names keys: "O", "3", "Tab", "[", ","
    bool command = false;
    bool shift = false;
    bool ctrl = false;

    constexpr bool operator==(const Shortcut&) const = default;
};

// "Ctrl+Shift+S": Ctrl once for either control modifier, then Shift, then the key. With
// `symbols`, the modifiers' signs run together before the key, as on macOS: "⌃⇧⌘S".
inline std::string shortcut_text(const Shortcut& shortcut, bool symbols = false) {
    std::string text;
    if (symbols) {
        if (shortcut.ctrl)
            text += "\u2303";
        if (shortcut.shift)
            text += "\u21e7";
        if (shortcut.command)
            text += "\u2318";
        text += shortcut.key;
        return text;
    }
    if (shortcut.command || shortcut.ctrl)
        text += "Ctrl+";
    if (shortcut.shift)
        text += "Shift+";
    text += shortcut.key;
    return text;
}

// When a command may run.
struct CommandCondition {
    enum class Kind : std::uint8_t {
        Always,
        DocumentOpen,
        AssemblePages,
        ModifyContent,
        Comment,
        Copy,
        FillForm,
        ManageComments,
        ManageFormFields,
        RedactionMarks,
        PageMark,
        ChangeSecurity,
        Encrypted,
        Restricted,
        CanUndo,
        CanRedo,
        TwoPageView,
    };

    Kind kind = Kind::Always;
    PageMarkKind mark = PageMarkKind::HeaderFooter;  // read only for PageMark

    // Undo and Redo also serve the combine-files workspace, which keeps its own history, so only
    // these and Always can run without an open document.
    constexpr bool needs_document() const {
        return kind != Kind::Always && kind != Kind::CanUndo && kind != Kind::CanRedo;
    }

    constexpr bool operator==(const CommandCondition&) const = default;
};

inline constexpr std::size_t kCommandConditionKinds = 17;

// One user command: what menus, the palette, shortcuts, the executor and automation know of it.
struct CommandSpec {
    std::optional<std::string_view> group;  // "File", "Edit", "View", "Pages" or "Help"
    std::string_view id;
    std::string_view label;  // English
    std::string_view icon;
    std::optional<Shortcut> shortcut;
    CommandCondition condition;
    // False only for Undo and Redo, whose keys belong to a focused text field.
    bool active_in_text_input = true;

    // Whether the command may run now on the document with this id (none, or an id no longer
    // open, means no document).
    bool is_available(const Engine& engine, std::optional<std::uint64_t> document) const;
    // The text to show: "Undo {action}" and "Redo {action}" name the step they would take.
    std::string menu_label(const Engine& engine, std::optional<std::uint64_t> document) const;
};

}  // namespace folionix::engine
