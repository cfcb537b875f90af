#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cos/document.hpp"
#include "engine/commands/edit_op.hpp"

namespace folionix::engine {

// The edit that mends a failed checker rule, or why there is none. The language (rule 4) needs a
// text; the title (rule 5) takes the text, else the stored title, else the file name without its
// ".pdf"; the tab order (rule 10) follows the structure on every page. `document` is null when
// the file could not be read for editing.
std::variant<EditOp, std::string> accessibility_fix(std::uint8_t rule,
                                                    const cos::Document* document,
                                                    std::uint64_t page_count,
                                                    std::string_view file_name,
                                                    std::optional<std::string_view> text);

}  // namespace folionix::engine
