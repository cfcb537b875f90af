#pragma once

#include <string>
#include <string_view>

#include <imgui.h>

#include "ui/frame/frame_input.hpp"

// Small pieces the side panels' lists and forms share.
namespace folionix::ui::panels {

// A single-line field `width` wide with the translated `name` as its hint, found by automation
// under `name`. True on Enter.
bool hinted_field(const char* id, std::string_view name, std::string& text, float width,
                  bool focus = false);

// A text box of several lines for a comment's text, `width` wide, growing with its lines up to
// a limit, with the translated `name` as its hint and automation name. A submitting Enter
// (`widgets::take_enter_press`: plain Enter too when `plain_enter_submits`, else only
// Ctrl+Enter) gives the focus up and returns true; other Enter presses break the line. With
// `focus` the box takes the keyboard; without `hinted` the empty box shows no hint, the name
// still naming it for automation. It is at least `min_lines` lines high.
bool hinted_text_box(const char* id, std::string_view name, std::string& text, float width,
                     FrameInput& input, bool plain_enter_submits, bool focus = false,
                     bool hinted = true, int min_lines = 2);

// After a multi-line box just drawn: its `hint` in the disabled text colour while it is empty
// and not being edited, then its record as a text input found by automation under `name`.
void finish_multiline_box(ImGuiID item, std::string_view name, std::string_view hint,
                          const std::string& text);

inline constexpr float tree_chevron_side = 16;
// The fold arrow of a tree row at `at`, its own click target `side` points square; `what` names
// the row for automation. True when clicked.
// With `reacts` false it is drawn without being a click target: a click falls to what lies below.
bool tree_chevron(ImVec2 at, bool open, const std::string& what, float side = tree_chevron_side,
                  bool reacts = true);

}  // namespace folionix::ui::panels
