#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "forms/field.hpp"

namespace folionix::forms {

// The texts of a V value, a stored text longer than `bound` bytes read as its start only: the
// start is cut where a character begins, and `cut` is given the whole stored text's length and
// digest. Any other value is read whole (`value_texts`).
std::vector<std::string> value_preview_texts(const cos::Document& document,
                                             const cos::Object* value,
                                             std::size_t bound, std::optional<CutValue>& cut);

}  // namespace folionix::forms
