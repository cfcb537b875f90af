#pragma once

#include <string>

namespace folionix::i18n {

// The refusal of an unknown "language" option: "language must be one of auto, en, ja, ..." with
// every built-in tag in table order.
std::string language_choices_error();

}  // namespace folionix::i18n
