#pragma once

#include <string>
#include <string_view>

#include <imgui.h>

// Small pieces the side panels' lists and forms share.
namespace folionix::ui::panels {

// A single-line field `width` wide with the translated `name` as its hint, found by automation
// under `name`. True on Enter.
bool hinted_field(const char* id, std::string_view name, std::string& text, float width,
                  bool focus = false);

// The fold arrow of a tree row at `at`, its own click target; `what` names the row for
// automation. True when clicked.
bool tree_chevron(ImVec2 at, bool open, const std::string& what);
inline constexpr float tree_chevron_side = 16;

}  // namespace folionix::ui::panels
