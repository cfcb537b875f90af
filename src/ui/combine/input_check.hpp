#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cos/byte_buffer.hpp"
#include "ui/combine/entry_pages.hpp"

namespace folionix::ui::combine {

struct WrongPassword {};
struct CheckFailed {
    std::string message;  // the opening error's own text
};
using CheckOutcome = std::variant<InputCheck, WrongPassword, CheckFailed>;

// The check of a file that can't be read: "Can't be read: {e}" with the error's text, no pages
// and no notes.
InputCheck unreadable_security(std::string_view error);

// Whether the PDF opens with the password and may be combined, with its pages and warnings and
// the note on how its security carries into the result. An empty password counts as given.
CheckOutcome check_input(const cos::SharedBuffer& pdf, const std::optional<std::string>& password);

}  // namespace folionix::ui::combine
