#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "ui/widgets/widget_registry.hpp"

// The input that automation requests inject, one batch per frame, as a user's mouse and keyboard
// would have produced it. Positions are logical points of the window.
namespace folionix::ui::control {

struct Modifiers {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool mac_cmd = false;
    bool command = false;

    bool any() const { return alt || ctrl || shift || mac_cmd || command; }
    bool operator==(const Modifiers&) const = default;
};

enum class MouseButton : std::uint8_t { Primary, Secondary, Middle };

struct TextEvent {
    std::string text;
    bool operator==(const TextEvent&) const = default;
};
struct KeyEvent {
    int key = 0;  // the window system's key code of the named key
    bool pressed = false;
    Modifiers modifiers;
    bool operator==(const KeyEvent&) const = default;
};
struct ModifiersEvent {
    Modifiers held;
    bool operator==(const ModifiersEvent&) const = default;
};
struct PointerMoved {
    float x = 0, y = 0;
    bool operator==(const PointerMoved&) const = default;
};
struct PointerButton {
    float x = 0, y = 0;
    MouseButton button = MouseButton::Primary;
    bool pressed = false;
    Modifiers modifiers;
    bool operator==(const PointerButton&) const = default;
};
// A request for a widget, as a screen reader would make it.
struct ActionRequest {
    WidgetAction action = WidgetAction::Click;
    std::uint64_t target = 0;
    bool operator==(const ActionRequest&) const = default;
};

using InputEvent =
    std::variant<TextEvent, KeyEvent, ModifiersEvent, PointerMoved, PointerButton, ActionRequest>;

// What the toolkit receives in one frame.
using InputBatch = std::vector<InputEvent>;

}  // namespace folionix::ui::control
