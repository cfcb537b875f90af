#pragma once

#include <string>
#include <string_view>

namespace folionix::i18n {

// A stored translation of a right-to-left language rewritten line by line into visual order, so
// a left-to-right toolkit shows it correctly. Placeholders and shortcut tokens keep their reading
// order (and stay fillable), and a short label keeps its colon at its end. Text without any
// right-to-left character comes back unchanged.
std::string prepare_right_to_left(std::string_view text);

}  // namespace folionix::i18n
