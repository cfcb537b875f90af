#include "ui/canvas/view_shortcuts.hpp"

#include <algorithm>
#include <array>

#include "ui/bars/camera_job.hpp"
#include "ui/canvas/tools/camera_frame.hpp"

namespace folionix::ui {

namespace {

// A shortcut's key: the character it is typed with, its US position (used when the layout's
// character is unknown) and its keypad key, if any.
struct ShortcutKey {
    char32_t character = 0;
    ViewKey us_position = ViewKey::Other;
    ViewKey keypad = ViewKey::Other;
    // Digits sit on the same keys on every layout but need Shift on some (AZERTY), so their
    // position counts even when the layout names another character.
    bool positional = false;
};

constexpr ShortcutKey key_f{U'f', ViewKey::F};
constexpr ShortcutKey key_g{U'g', ViewKey::G};
constexpr ShortcutKey key_plus{U'+', ViewKey::Other, ViewKey::KeypadAdd};
constexpr ShortcutKey key_equals{U'=', ViewKey::Equal, ViewKey::KeypadEqual};
constexpr ShortcutKey key_minus{U'-', ViewKey::Minus, ViewKey::KeypadSubtract};
constexpr ShortcutKey key_0{U'0', ViewKey::Digit0, ViewKey::Keypad0, true};
constexpr ShortcutKey key_1{U'1', ViewKey::Digit1, ViewKey::Keypad1, true};
constexpr ShortcutKey key_2{U'2', ViewKey::Digit2, ViewKey::Keypad2, true};
constexpr ShortcutKey key_open_bracket{U'[', ViewKey::LeftBracket};
constexpr ShortcutKey key_close_bracket{U']', ViewKey::RightBracket};

char32_t lower_ascii(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

bool is_key(const KeyPress& press, const ShortcutKey& key) {
    if (key.keypad != ViewKey::Other && press.key == key.keypad)
        return true;
    if (key.positional && press.key == key.us_position)
        return true;
    if (press.character != 0)
        return lower_ascii(press.character) == key.character;
    return key.us_position != ViewKey::Other && press.key == key.us_position;
}

// Ctrl must be held; Shift must be held when asked for and is ignored otherwise, which is why a
// shortcut that exists with and without Shift tests the Shift form first. Alt must not be held,
// so that AltGr (Ctrl+Alt) characters never act as Ctrl shortcuts.
bool consume_shortcut(ViewKeyInput& input, const ShortcutKey& key, bool shift = false) {
    for (KeyPress& press : input.presses) {
        if (press.consumed || !press.ctrl || press.alt || (shift && !press.shift))
            continue;
        if (is_key(press, key)) {
            press.consumed = true;
            return true;
        }
    }
    return false;
}

bool key_pressed(const ViewKeyInput& input, ViewKey key) {
    return std::ranges::any_of(input.presses,
                               [&](const KeyPress& p) { return !p.consumed && p.key == key; });
}

float arrow_step(settings::ScrollSpeed speed) {
    switch (speed) {
        case settings::ScrollSpeed::Slow:
            return 20;
        case settings::ScrollSpeed::Fast:
            return 80;
        case settings::ScrollSpeed::Normal:
            break;
    }
    return 40;
}

// A page step leaves this much of the previous view in sight.
constexpr float page_step_overlap = 40;

void rotate_view(DocumentTab& tab, std::uint16_t degrees) {
    tab.view_rotation = static_cast<std::uint16_t>((tab.view_rotation + degrees) % 360);
    tab.pending_scroll = PendingScroll{tab.current_page, 0};
    tab.reset_wheel_accel();
}

// Arrow keys in a view that shows one page or spread at a time: scroll within the page, and at
// its edge turn to the neighbouring page or spread.
void arrow_in_single_view(DocumentTab& tab, bool down, float delta) {
    const bool edge_known =
        !tab.pending_scroll && tab.page_edge && tab.page_edge->page == tab.current_page;
    if (edge_known && !down && tab.page_edge->at_top) {
        if (const auto target = tab.step_target(false)) {
            tab.jump_to(*target);
            tab.pending_scroll->fraction = 1;  // arrive at the bottom of the previous page
        }
        tab.page_edge.reset();
    } else if (edge_known && down && tab.page_edge->at_bottom) {
        if (const auto target = tab.step_target(true))
            tab.jump_to(*target);
        tab.page_edge.reset();
    } else {
        tab.key_scroll += delta;
    }
}

// The scan clean-up tool is open from the moment a photographed page is framed, through its
// enhancement, until the tool is left (which resets all three).
bool cleanup_session_open(const DocumentTab& tab) {
    return tab.tools.camera.state != canvas::CameraFrame::State::NotSetUp ||
           tab.tools.camera_tool || tab.tools.camera_job;
}

}  // namespace

void handle_view_shortcuts(DocumentTab& tab, ViewKeyInput& input, settings::ScrollSpeed speed) {
    if (consume_shortcut(input, key_f)) {
        if (!tab.find)
            tab.find = FindState{};
        tab.find->focus_request = true;
    }
    bool stepped_back = false;
    if (tab.find && consume_shortcut(input, key_g, true)) {
        tab.step_hit(false);
        stepped_back = true;
    }
    if (tab.find && !stepped_back && consume_shortcut(input, key_g))
        tab.step_hit(true);

    // Everything below belongs to the text field while one has the keyboard.
    if (input.widget_focused)
        return;

    if (consume_shortcut(input, key_plus, true) || consume_shortcut(input, key_equals, true))
        rotate_view(tab, 90);
    if (consume_shortcut(input, key_minus, true))
        rotate_view(tab, 270);
    if (consume_shortcut(input, key_plus) || consume_shortcut(input, key_equals)) {
        if (tab.organize_view) {
            tab.grid_zoom_request = tab.grid_zoom * 1.25f;
        } else {
            tab.zoom_step(true);
        }
    }
    if (consume_shortcut(input, key_minus)) {
        if (tab.organize_view) {
            tab.grid_zoom_request = tab.grid_zoom / 1.25f;
        } else {
            tab.zoom_step(false);
        }
    }
    if (consume_shortcut(input, key_0)) {
        if (tab.organize_view) {
            tab.grid_zoom_request = 1.0f;
        } else {
            tab.fit_mode = FitMode::FitPage;
            tab.pending_scroll = PendingScroll{tab.current_page, 0};
        }
    }
    if (consume_shortcut(input, key_1))
        tab.zoom_about_centre(1.0f);
    if (consume_shortcut(input, key_2)) {
        tab.fit_mode = FitMode::FitWidth;
        tab.pending_scroll = PendingScroll{tab.current_page, 0};
    }
    if (consume_shortcut(input, key_open_bracket))
        tab.history_step(false);
    if (consume_shortcut(input, key_close_bracket))
        tab.history_step(true);

    if (key_pressed(input, ViewKey::Escape)) {
        if (cleanup_session_open(tab)) {
            tab.pending_action = PendingAction{PendingAction::leave_tool, 0, {}};
        } else if (!tab.text_selection) {
            tab.find.reset();
        } else {
            tab.text_selection.reset();
        }
    }
    if (key_pressed(input, ViewKey::Home))
        tab.go_to_page(0);
    if (key_pressed(input, ViewKey::End))
        tab.go_to_page(tab.last_page());

    const bool page_down = key_pressed(input, ViewKey::PageDown);
    const bool page_up = key_pressed(input, ViewKey::PageUp);
    if (key_pressed(input, ViewKey::Right) || (page_down && (input.ctrl_held || !tab.continuous))) {
        tab.step_page(true);
    }
    if (key_pressed(input, ViewKey::Left)) {
        tab.step_page(false);
        if (input.ctrl_held)
            return;
    } else if (page_up) {
        if (input.ctrl_held) {
            tab.step_page(false);
            return;
        }
        if (!tab.continuous)
            tab.step_page(false);
    }
    if (input.ctrl_held)
        return;

    const float step = arrow_step(speed);
    const float page_step = std::max(tab.view_size.y - page_step_overlap, page_step_overlap);
    const std::array<std::pair<ViewKey, float>, 4> scroll_keys{{{ViewKey::Down, step},
                                                                {ViewKey::Up, -step},
                                                                {ViewKey::PageDown, page_step},
                                                                {ViewKey::PageUp, -page_step}}};
    for (const auto& [key, delta] : scroll_keys) {
        if (!key_pressed(input, key))
            continue;
        if (tab.continuous) {
            tab.key_scroll += delta;
        } else if (key == ViewKey::Down || key == ViewKey::Up) {
            // Page Down and Page Up turned the page above.
            arrow_in_single_view(tab, key == ViewKey::Down, delta);
        }
    }
}

}  // namespace folionix::ui
